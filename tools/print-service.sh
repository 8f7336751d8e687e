#!/bin/bash
# A private print service for the tests, the benchmarks and anything else that prints: a CUPS
# scheduler of the current user's own, in a temporary folder (its configuration, spool, cache,
# logs and the socket it listens on), with one printer whose file: device writes into that
# folder, as its default printer. It is reached only through CUPS_SERVER; nothing under /etc,
# /run or the home folder is read or written, the machine's own print service and printers are
# never contacted, and no root rights are needed. Every submitted document stays in the spool
# as spool/dNNNNN-001, byte for byte as it was sent.
#
# Usage:
#   eval "$(tools/print-service.sh start)"   starts it; prints the export lines for
#                                            VANTELLE_PRINT_SERVICE (its folder), CUPS_SERVER
#                                            and CUPS_SERVERROOT
#   tools/print-service.sh stop FOLDER       stops that scheduler (by its recorded pid, once it
#                                            is sure the pid is still that scheduler) and
#                                            removes FOLDER
# With VANTELLE_PRINT_SERVICE_OWNER=PID set at start, the scheduler is also stopped and its
# folder removed once process PID has ended, so a test killed half-way leaves nothing behind.
# The printer is "VantelleTest", on A4 paper by default (lpadmin -p VantelleTest -o
# PageSize=Letter changes that); it prints nothing on paper.
set -uo pipefail

printer=VantelleTest
timeout_seconds=${VANTELLE_PRINT_SERVICE_TIMEOUT:-15}
marker=.vantelle-print-service
# lpadmin and cupsd live in /usr/sbin, which a normal user's PATH may leave out.
PATH=/usr/sbin:/usr/bin:/sbin:/bin:$PATH

say() { printf 'print service: %s\n' "$*" >&2; }
fail() { say "$*"; exit 1; }

check_tools() {
    local missing="" tool
    command -v cupsd >/dev/null 2>&1 || missing=" cups"
    for tool in lpadmin lpstat cupsenable cupsaccept; do
        command -v "$tool" >/dev/null 2>&1 || { missing="$missing cups-client"; break; }
    done
    [ -x /usr/lib/cups/filter/gziptoany ] || missing="$missing cups-core-drivers"
    if [ -n "$missing" ]; then
        local packages="package"
        [ "$(echo $missing | wc -w)" -eq 1 ] || packages="packages"
        say "cannot start: CUPS is not installed here; install the Debian $packages$missing" \
            "(sudo apt-get install$missing)."
        exit 2
    fi
}

# A Unix socket path holds at most 107 bytes, so the folder stays short.
make_folder() {
    local base=${TMPDIR:-/tmp}
    case $base in *[[:space:]]*) base=/tmp ;; esac
    [ ${#base} -le 60 ] || base=/tmp
    mktemp -d "$base/vantelle-cups.XXXXXX"
}

# A pass-through PDF printer: the document reaches the file: device unchanged. The filter must
# be a real one (gziptoany only copies): with no filter at all, a job on a file: device is
# marked completed and nothing is written.
write_ppd() {
    cat >"$1" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VANTELLE.PPD"
*Manufacturer: "Vantelle"
*Product: "(Vantelle Test Printer)"
*ModelName: "Vantelle Test Printer"
*ShortNickName: "Vantelle Test Printer"
*NickName: "Vantelle Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/pdf application/vnd.vantelle-pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea Letter/US Letter: "12 12 600 780"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*DefaultFont: Courier
*Font Courier: Standard "(001.004)" Standard ROM
EOF
}

write_configuration() {
    local folder=$1
    mkdir -p "$folder/spool/temp" "$folder/cache" "$folder/log" "$folder/out" || return 1
    {
        # cupsd refuses "User root": as root it keeps its own unprivileged user for filters;
        # as anyone else it can only run them as that user.
        if [ "$(id -u)" != 0 ]; then
            echo "User $(id -un)"
            echo "Group $(id -gn)"
        fi
        cat <<EOF
SystemGroup root
ServerRoot $folder
StateDir $folder
CacheDir $folder/cache
RequestRoot $folder/spool
TempDir $folder/spool/temp
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
Printcap $folder/printcap
FileDevice Yes
EOF
    } >"$folder/cups-files.conf"
    cat >"$folder/cupsd.conf" <<EOF
Listen $folder/sock
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel info
MaxLogSize 0
DefaultAuthType None
PreserveJobFiles Yes
PreserveJobHistory Yes
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
    write_ppd "$folder/vantelle.ppd"
    touch "$folder/$marker"
}

# Alive and not a zombie (kill -0 succeeds on a zombie).
running() {
    local state
    state=$(sed -n 's/^[0-9]* (.*) \([A-Za-z]\).*/\1/p' "/proc/$1/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}

answers() {
    [ -S "$1/sock" ] && CUPS_SERVER=$1/sock lpstat -r 2>/dev/null | grep -qx 'scheduler is running'
}

stop_service() {
    local folder=$1 pid
    [ -f "$folder/$marker" ] || fail "cannot stop: $folder is not a print service folder."
    pid=$(cat "$folder/cupsd.pid" 2>/dev/null)
    if [ -n "$pid" ] && running "$pid"; then
        # Only the scheduler this folder started: a reused pid runs something else.
        if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "-c $folder/cupsd.conf"; then
            kill -TERM "$pid"
            for _ in $(seq 100); do running "$pid" || break; sleep 0.02; done
            running "$pid" && kill -KILL "$pid"
        fi
    fi
    rm -rf -- "$folder"
}

start_service() {
    local folder scheduler=cupsd pid deadline output
    check_tools
    folder=$(make_folder) || fail "cannot make a temporary folder."
    write_configuration "$folder" || { rm -rf -- "$folder"; fail "cannot write into $folder."; }
    if ! output=$(cupsd -t -c "$folder/cupsd.conf" -s "$folder/cups-files.conf" 2>&1); then
        rm -rf -- "$folder"
        fail "cupsd rejects the configuration: $output"
    fi
    # Debian's AppArmor profile for /usr/sbin/cupsd does not allow a folder in /tmp; a copy of
    # the program elsewhere is not bound by it.
    if [ "$(cat /sys/module/apparmor/parameters/enabled 2>/dev/null)" = Y ]; then
        mkdir -p "$folder/bin" && cp "$(command -v cupsd)" "$folder/bin/cupsd" ||
            { rm -rf -- "$folder"; fail "cannot copy cupsd into $folder."; }
        scheduler=$folder/bin/cupsd
    fi
    # In its own session, so a Ctrl-C in the caller's terminal does not reach it; setsid in a
    # non-interactive shell runs cupsd in place, so $! is the scheduler's pid.
    setsid "$scheduler" -f -c "$folder/cupsd.conf" -s "$folder/cups-files.conf" \
        </dev/null >"$folder/log/cupsd.out" 2>&1 &
    pid=$!
    echo "$pid" >"$folder/cupsd.pid"
    deadline=$((SECONDS + timeout_seconds))
    until answers "$folder"; do
        if ! running "$pid"; then
            output=$(cat "$folder/log/cupsd.out" "$folder/log/error_log" 2>/dev/null | tail -n 20)
            rm -rf -- "$folder"
            fail "cupsd ended while starting: $output"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            stop_service "$folder"
            fail "cupsd did not answer within $timeout_seconds seconds."
        fi
        sleep 0.05
    done

    # lpadmin -d, never lpoptions -d: lpoptions writes the user's own ~/.cups/lpoptions.
    if ! output=$(export CUPS_SERVER=$folder/sock CUPS_SERVERROOT=$folder
        lpadmin -p "$printer" -E -v "file://$folder/out/printed" -P "$folder/vantelle.ppd" \
            -D "Vantelle test printer" 2>&1 | grep -v 'drivers are deprecated'
        lpadmin -p "$printer" -o PageSize=A4 && lpadmin -d "$printer" &&
            cupsenable "$printer" && cupsaccept "$printer"); then
        stop_service "$folder"
        fail "cannot add the printer $printer: $output"
    fi

    local owner=${VANTELLE_PRINT_SERVICE_OWNER:-}
    if [ -n "$owner" ]; then
        (
            while running "$owner" && [ -d "$folder" ]; do sleep 1; done
            [ -d "$folder" ] && stop_service "$folder"
        ) </dev/null >/dev/null 2>&1 &
    fi

    printf 'export VANTELLE_PRINT_SERVICE=%q\n' "$folder"
    printf 'export CUPS_SERVER=%q\n' "$folder/sock"
    # Client programs read their settings from the private folder, not from /etc/cups.
    printf 'export CUPS_SERVERROOT=%q\n' "$folder"
}

case ${1:-} in
    start) start_service ;;
    stop) [ -n "${2:-}" ] || fail "usage: $0 stop FOLDER"; stop_service "$2" ;;
    *) echo "usage: $0 start | stop FOLDER" >&2; exit 64 ;;
esac
