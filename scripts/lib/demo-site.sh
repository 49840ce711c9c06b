# The demo site and its mirror, for scripts/run and scripts/demo-tour: publishes a build on the
# mirror the way a publisher does and serves both on the port built into the launcher.
# Sourced from the repository's root once the build folder ($build, by default build/) holds
# vantel-sign and vantel-demo-server.
build=${build:-build}

# A value from the build's CMakeCache.txt.
build_setting() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

# The port of the resource host built into the launcher: the demo server must listen there.
demo_port() {
    local host port
    host=$(build_setting VANTEL_RESOURCE_HOST)
    port=${host##*:}
    [[ "$port" =~ ^[0-9]+$ ]] || port=80
    echo "$port"
}

# publish_demo_mirror MIRROR BUILD VERSION: the mirror folder offers BUILD as VERSION, its
# configuration document and the build bound to each other and signed with the demo key.
publish_demo_mirror() {
    local mirror=$1 offered_build=$2 offered_version=$3
    rm -rf "$mirror"
    mkdir -p "$mirror"
    cp "$offered_build" "$mirror/vantel"
    sed "s|strversion=\"[^\"]*\"|strversion=\"$offered_version\"|" \
        "$build"/generated/vantel_builtin_config/vantel_cfg.xml > "$mirror/vantel_cfg.xml"
    "$build"/vantel-sign release "$build"/update-key/update.key "$mirror" > /dev/null
}

# start_demo_server FOLDER MIRROR: serves the demo site and MIRROR on the demo port, logging
# every request to FOLDER/server.log; sets demo_server_pid. Fault control is on, so a script
# can slow a download down to watch it (demo_fault). The demo port lies in the system's range
# for the local ends of outgoing connections: one that happened to use it keeps it for a
# minute after it closed, which is waited out.
start_demo_server() {
    local folder=$1 mirror=$2 _ attempt
    for attempt in $(seq 75); do
        "$build"/vantel-demo-server --port "$(demo_port)" --faults --mount "/=$PWD/res/demo-site" \
            --mount "/tavo/config/vantel/zh_cn/=$(realpath "$mirror")" --log "$folder/server.log" \
            > "$folder/server.out" 2>&1 &
        demo_server_pid=$!
        for _ in $(seq 100); do
            grep -q "listening" "$folder/server.out" 2>/dev/null && return 0
            kill -0 "$demo_server_pid" 2>/dev/null || break
            sleep 0.1
        done
        # Still running without listening is no held port: that is a failure of its own.
        if kill -0 "$demo_server_pid" 2>/dev/null; then
            kill "$demo_server_pid"
            break
        fi
        [[ $attempt -eq 1 ]] && echo "The demo port $(demo_port) is held; waiting for it." >&2
        sleep 1
    done
    echo "The demo server did not start on port $(demo_port):" >&2
    cat "$folder/server.out" >&2
    return 1
}

# demo_fault PATH QUERY: switches a fault on for PATH, e.g. demo_fault /x pace_ms=10.
demo_fault() {
    curl -fsS -d "" "http://127.0.0.1:$(demo_port)/__fault?path=$1&$2" > /dev/null
}

# The path of the offered build on the mirror.
demo_build_path=/tavo/config/vantel/zh_cn/vantel
