# A private PulseAudio with a null sink whose monitor can be recorded, for
# checks of the real program's sound. Source it after making $work; it
# skips (exit 0) where PulseAudio isn't installed.
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
  echo "SKIP: pulseaudio and pulseaudio-utils are not installed"
  exit 0
fi
export XDG_RUNTIME_DIR=$work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
start_sound_server() {
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load="module-null-sink sink_name=null" \
    --load="module-native-protocol-unix" 2>/dev/null
}
