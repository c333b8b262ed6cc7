# Sourced by the scripts that run CMake: stops them, before set-up and before CMake, when a
# folder CMake would build from or into has a path that CMake 3.25 with its Makefile generator
# cannot take. CMake then fails half-way, or worse, builds elsewhere: it reads \ as /, breaks
# a path at ; and writes part of one with " or ${ into folders outside the checkout.
# Found by trying each character: " \ ; # : | [ ] < > tab, line break and carriage return fail
# anywhere, and $ fails before ( or {; every other character (a space, ' and non-ASCII too)
# works.

# The first thing in PATH that CMake cannot take, named for a message; nothing when it can.
cmake_unusable_in() {
  local path=$1 c
  case $path in
    *$'\n'*) echo "a line break" && return ;;
    *$'\t'*) echo "a tab" && return ;;
    *$'\r'*) echo "a carriage return" && return ;;
    *'$('*) echo '$(' && return ;;
    *'${'*) echo '${' && return ;;
  esac
  for c in '"' '\' ';' '#' ':' '|' '[' ']' '<' '>'; do
    [[ $path == *"$c"* ]] && echo "$c" && return
  done
  return 0
}

# A path in a message on one line: as it is, unless it holds control characters.
one_line_path() {
  if [[ $1 == *[[:cntrl:]]* ]]; then printf '%q' "$1"; else printf '%s' "$1"; fi
}

# What cmake_unusable_in named, in a sentence: a character in quotes and by its name, since
# on its own before a ";" or ":" it reads as punctuation.
character() {
  case $1 in
    '"') echo "the character '\"' (double quote)" ;;
    '\') echo 'the character "\" (backslash)' ;;
    ';') echo 'the character ";" (semicolon)' ;;
    '#') echo 'the character "#" (number sign)' ;;
    ':') echo 'the character ":" (colon)' ;;
    '|') echo 'the character "|" (vertical bar)' ;;
    '[') echo 'the character "[" (left square bracket)' ;;
    ']') echo 'the character "]" (right square bracket)' ;;
    '<') echo 'the character "<" (less-than sign)' ;;
    '>') echo 'the character ">" (greater-than sign)' ;;
    '$(') echo 'the characters "$(" (dollar sign, left parenthesis)' ;;
    '${') echo 'the characters "${" (dollar sign, left brace)' ;;
    *) echo "$1" ;;
  esac
}

# check_build_paths SCRIPT VARIABLE...: stops SCRIPT with one line when the checkout's path
# (the current folder as CMake takes it: by the links it was reached through) or the build
# folder a VARIABLE names (relative to the checkout or absolute) holds what CMake cannot take.
check_build_paths() {
  local script=$1 bad name
  shift
  local avoid='" \ ; # : | [ ] < > $( ${, a tab, a line break or a carriage return'
  bad=$(cmake_unusable_in "$PWD")
  if [ -n "$bad" ]; then
    echo "$script: CMake cannot build in $(one_line_path "$PWD"): its path holds $(character "$bad"); move the checkout to a folder whose path holds none of $avoid" >&2
    exit 1
  fi
  for name in "$@"; do
    bad=$(cmake_unusable_in "${!name-}")
    if [ -n "$bad" ]; then
      echo "$script: CMake cannot build in $name=$(one_line_path "${!name}"): its path holds $(character "$bad"); set $name to a folder whose path holds none of $avoid" >&2
      exit 1
    fi
  done
}

# cmake, for a configure step: CMake reads the compiler's own search folders from its verbose
# output, which names files in TMPDIR; where that path holds ', ", ; or a line break CMake
# misreads them and finds no system library. The configure step then leaves TMPDIR out and
# the compiler takes the system's temporary folder; the build and the tests keep TMPDIR.
cmake_configure() {
  case ${TMPDIR-} in
    *[\'\"\;$'\n']*) env -u TMPDIR cmake "$@" ;;
    *) cmake "$@" ;;
  esac
}
