# Sourced by the scripts that open windows where no display is given: starts
# a private Xvfb on a free display number, exports DISPLAY and leaves the
# server's process id in PRIVATE_XVFB_PID for the caller to stop.
#
#   start_private_display NAME     (NAME prefixes the error messages)
start_private_display() {
  local who=$1 file
  file=$(mktemp)
  # Xvfb picks a free display number and writes it to fd 3.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$file" </dev/null >/dev/null 2>&1 &
  PRIVATE_XVFB_PID=$!
  for _ in $(seq 100); do
    [[ -s $file ]] && break
    if ! kill -0 "$PRIVATE_XVFB_PID" 2>/dev/null; then
      rm -f "$file"
      echo "$who: Xvfb did not start" >&2
      return 1
    fi
    sleep 0.1
  done
  if [[ ! -s $file ]]; then
    rm -f "$file"
    echo "$who: Xvfb gave no display number" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$file")"
  rm -f "$file"
}
