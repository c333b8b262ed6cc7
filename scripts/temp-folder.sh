# Sourced by the scripts that build, after build-path.sh: the compiler, the tests and the fuzz
# targets write into TMPDIR, so it is taken only where no other user can replace what they
# wrote. Every folder on its way and the folder itself must be the user's or root's, none of
# them open to writes by others unless it has the sticky bit (as /tmp has), and every link on
# the way the user's or root's: whoever may rename an entry on the way, or owns a link, can
# swap the folder for one of her own.

# Who owns a file, for a message: the name and the number.
owner_named() {
  local name
  name=$(id -nu "$1" 2>/dev/null) || name=
  if [ -n "$name" ]; then echo "$name (uid $1)"; else echo "uid $1"; fi
}

# Why the folder entry NEXT (not a link) cannot be on the way to TMPDIR; nothing when it can.
temp_folder_fault() {
  local next=$1 meta owner mode
  meta=$(stat -c '%u %f' -- "$next" 2>&1) || {
    echo "cannot look at $(one_line_path "$next"): ${meta##*: }"
    return
  }
  read -r owner mode <<<"$meta"
  mode=$((16#$mode))
  if (((mode & 0170000) != 0040000)); then
    echo "$(one_line_path "$next") is no folder"
  elif [ "$owner" != "$(id -u)" ] && [ "$owner" != 0 ]; then
    echo "$(one_line_path "$next") belongs to $(owner_named "$owner"), neither to you nor to root"
  elif ((mode & 0022 && !(mode & 01000))); then
    printf 'others may write into %s (mode %04o) and it has no sticky bit\n' \
      "$(one_line_path "$next")" $((mode & 07777))
  fi
}

# private_temp_folder SCRIPT PATH: stops SCRIPT with one line naming PATH (absolute) and why,
# unless it is a folder as above. What is missing of it is made one folder at a time with
# mode 0700, each in a folder already found safe; one that someone else makes first makes
# mkdir fail and is then looked at like any other. Before it refuses, it removes the folders it
# made, innermost first, by the names it made them under (rmdir: never what holds a file), and
# names in the line any it could not remove. The names are built by hand, not with $(...),
# which would drop line breaks at their end that the build keeps.
private_temp_folder() {
  local script=$1 path=$2 cur=/ rest next part fault meta target again hops=0 made=() left='' i
  rest=${path#/}
  fault=$(temp_folder_fault /)
  while [ -z "$fault" ] && [ -n "$rest" ]; do
    part=${rest%%/*}
    if [[ $rest == */* ]]; then rest=${rest#*/}; else rest=; fi
    case $part in
      '' | .) continue ;;
      ..)
        cur=${cur%/*}
        cur=${cur:-/}
        continue
        ;;
    esac
    next=${cur%/}/$part
    if [ ! -e "$next" ] && [ ! -L "$next" ]; then
      if meta=$(mkdir -m 0700 -- "$next" 2>&1); then
        made+=("$next")
      elif [ ! -e "$next" ] && [ ! -L "$next" ]; then
        fault="cannot make $(one_line_path "$next"): ${meta##*: }"
        break
      fi
    fi
    if [ -L "$next" ]; then
      meta=$(stat -c %u -- "$next")
      if [ "$meta" != "$(id -u)" ] && [ "$meta" != 0 ]; then
        fault="it is reached through the link $(one_line_path "$next"),"
        fault+=" which belongs to $(owner_named "$meta")"
      elif ((++hops > 40)); then
        fault="too many links on the way to $(one_line_path "$next")"
      else
        # Read twice: a link such as /proc/self leads each program that follows it elsewhere.
        target=$(readlink -- "$next" && echo .) && target=${target%$'\n.'}
        again=$(readlink -- "$next" && echo .) && again=${again%$'\n.'}
        if [ -z "$target" ]; then
          fault="cannot read the link $(one_line_path "$next")"
          break
        elif [ "$target" != "$again" ]; then
          fault="it is reached through the link $(one_line_path "$next"),"
          fault+=" which leads each program that follows it somewhere else"
          break
        fi
        [[ $target != /* ]] || cur=/
        rest=$target${rest:+/$rest}
      fi
      continue
    fi
    fault=$(temp_folder_fault "$next")
    cur=$next
  done
  if [ -n "$fault" ]; then
    for ((i = ${#made[@]} - 1; i >= 0; i--)); do
      rmdir -- "${made[i]}" 2>/dev/null || left+="${left:+, }$(one_line_path "${made[i]}")"
    done
    [ -z "$left" ] || fault+="; it made and could not remove $left"
    echo "$script: refusing TMPDIR $(one_line_path "$path"): $fault;" \
      "name a folder of your own, or leave TMPDIR unset" >&2
    exit 1
  fi
  ((${#made[@]} == 0)) || echo "$script: made TMPDIR $(one_line_path "$path")"
}

# use_private_tmpdir SCRIPT: a TMPDIR that is set is taken as the caller named it (relative to
# the caller's folder, so before SCRIPT leaves it), made when missing and exported, or refused
# as above. Called before set-up and any build; a second call on the same TMPDIR, as when
# test.sh runs fuzz.sh, finds it made and says nothing. An empty TMPDIR names no folder, as
# for mktemp: it is unset, since the C++ library would take it for one named "" and fail.
use_private_tmpdir() {
  if [ -z "${TMPDIR-}" ]; then
    unset TMPDIR
    return 0
  fi
  [[ $TMPDIR == /* ]] || TMPDIR=$PWD/$TMPDIR
  private_temp_folder "$1" "$TMPDIR"
  export TMPDIR
}
