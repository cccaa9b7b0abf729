# Sourced by the sanitizer scripts: prints every report left in the folder
# given and ends the script, failed when a test failed or a report was left.
#   sanitizerVerdict <reports folder> <test status> <what was built>
sanitizerVerdict() {
  local logs="$1" status="$2" name="$3" f
  if compgen -G "$logs/report*" >/dev/null; then
    echo "$name reports:"
    for f in "$logs"/report*; do
      echo "---- $f"
      cat "$f"
    done
    status=1
  fi
  if [ "$status" -ne 0 ]; then
    echo "$name build: FAILED"
  else
    echo "$name build: no findings"
  fi
  exit "$status"
}
