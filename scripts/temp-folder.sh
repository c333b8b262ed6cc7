# Sourced by test.sh, after build-path.sh: the compiler and the tests write into TMPDIR, so it
# is taken only where no other user can replace what they wrote. Every folder on its way and
# the folder itself must be the user's or root's, none of them open to writes by others unless
# it has the sticky bit (as /tmp has), and every link on the way the user's or root's: whoever
# may rename an entry on the way, or owns a link, can swap the folder for one of her own.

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
# mkdir fail and is then looked at like any other.
private_temp_folder() {
  local script=$1 path=$2 cur=/ rest next part fault meta target hops=0 made=
  rest=${path#/}
  fault=$(temp_folder_fault /)
  while [ -z "$fault" ] && [ -n "$rest" ]; do
    part=${rest%%/*}
    if [[ $rest == */* ]]; then rest=${rest#*/}; else rest=; fi
    case $part in
      '' | .) continue ;;
      ..) cur=$(dirname -- "$cur") && continue ;;
    esac
    next=${cur%/}/$part
    if [ ! -e "$next" ] && [ ! -L "$next" ]; then
      if meta=$(mkdir -m 0700 -- "$next" 2>&1); then
        made=1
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
        target=$(readlink -- "$next")
        [[ $target != /* ]] || cur=/
        rest=$target${rest:+/$rest}
      fi
      continue
    fi
    fault=$(temp_folder_fault "$next")
    cur=$next
  done
  if [ -n "$fault" ]; then
    echo "$script: refusing TMPDIR $(one_line_path "$path"): $fault;" \
      "name a folder of your own, or leave TMPDIR unset" >&2
    exit 1
  fi
  [ -z "$made" ] || echo "$script: made TMPDIR $(one_line_path "$path")"
}
