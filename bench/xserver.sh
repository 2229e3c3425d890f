# Sourced by the window benchmarks: an Xvfb of their own when DISPLAY is not set (it sets DISPLAY
# and xvfb_pid; the caller's exit trap kills xvfb_pid), and sound to SDL's dummy driver unless
# SDL_AUDIODRIVER says otherwise. XVFB_SCREEN sets the server's screen (default 1920x1080x24).
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 60 79); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${XVFB_SCREEN:-1920x1080x24}" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
