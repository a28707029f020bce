# Shared by ./scripts/run, ./scripts/test and ./scripts/bench. Sourced, not run.

TABELORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

set -E
# Whenever a script stops on a failed command, it says where and why.
trap 'codigo=$?; echo "$(basename "$0"): parou na linha $LINENO: \"$BASH_COMMAND\" falhou (código $codigo)" >&2' ERR
# The server's programs live in sbin, which a normal user's PATH may lack.
export PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-translations-l10n qt6-qpa-plugins
    libgl-dev libmariadb-dev libsodium-dev zlib1g-dev libqt6svg6
    mariadb-server mariadb-client fonts-dejavu-core fonts-liberation2 qtkeychain-qt6-dev
    qt6-tools-dev qt6-l10n-tools libicu-dev libquazip1-qt6-dev qt6-charts-dev
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "É preciso ser root (ou ter sudo) para instalar: $*" >&2
        return 1
    fi
}

# Installs the Debian packages that are missing (and the extra ones named as arguments).
ensure_packages() {
    local missing=() p
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Instalando pacotes: ${missing[*]}" >&2
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2
}

# build DIR BUILD_TYPE [cmake options...]
build() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$TABELORA_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir"
}

mariadb_tool_user() {
    # As root the server refuses to start unless told to run as root.
    if [ "$(id -u)" -eq 0 ]; then echo "--user=root"; fi
}

# Runs a program of the server so that what it writes is its user's alone.
privately() {
    (umask 077 && exec env UMASK=0600 UMASK_DIR=0700 "$@")
}

# start_private_mariadb DATADIR SOCKET LOGFILE
# Starts a server of our own on a unix socket only (no TCP), initialising DATADIR on first use
# with a root account that has an empty password, and makes sure the database `tabelora` exists.
# What the server writes is its user's alone, as the program's own private server keeps it.
start_private_mariadb() {
    local datadir=$1 socket=$2 log=$3 user
    user=$(mariadb_tool_user)
    mkdir -p "$datadir" "$(dirname "$socket")"
    chmod 700 "$datadir" "$(dirname "$socket")"
    if [ ! -d "$datadir/mysql" ]; then
        privately mariadb-install-db --no-defaults $user --datadir="$datadir" \
            --auth-root-authentication-method=normal --skip-test-db >"$log" 2>&1 || {
            cat "$log" >&2
            return 1
        }
    fi
    # Temporary tables in a folder of its own: nothing else that cleans /tmp can pull them away.
    mkdir -p "$datadir.tmp"
    privately setsid mariadbd --no-defaults $user --datadir="$datadir" --socket="$socket" \
        --skip-networking --tmpdir="$datadir.tmp" \
        --pid-file="$datadir/mariadb.pid" --log-error="$log" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --innodb-buffer-pool-size=256M ${MARIADB_EXTRA_ARGS:-} >>"$log" 2>&1 &
    local i
    for i in $(seq 1 100); do
        mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null 2>&1 && break
        sleep 0.2
    done
    mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null 2>&1 || {
        echo "O servidor MariaDB não respondeu; veja $log" >&2
        tail -n 20 "$log" >&2
        return 1
    }
    mariadb --no-defaults --socket="$socket" -uroot -e \
        "CREATE DATABASE IF NOT EXISTS tabelora CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
}

# stop_private_mariadb SOCKET
stop_private_mariadb() {
    mariadb-admin --no-defaults --socket="$1" -uroot shutdown >/dev/null 2>&1 || true
}

mariadb_answers() {
    mariadb-admin --no-defaults --socket="$1" -uroot ping >/dev/null 2>&1
}
