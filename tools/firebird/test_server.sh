#!/usr/bin/env bash
# The Firebird 3 server that the event database tests run against.
#
#   test_server.sh start PID
#                          starts the server when it is not running (through the init script or fbguard,
#                          never systemd), makes the test user with a fresh random password and a
#                          folder for the test databases, and prints the environment for the tests
#                          as shell assignments (VRG_FB_SERVER, VRG_FB_USER, VRG_FB_PASSWORD,
#                          VRG_FB_DATA_DIR, VRG_FB_CONTROL). Nothing else goes to standard output.
#                          PID is the process that runs the tests; it holds the server until "stop".
#   test_server.sh stop PID
#                          removes the folder; stops the server when "start" started it and no other
#                          test run (of this or another checkout) still holds it.
#   test_server.sh down    stops the server whoever started it (the restart test).
#   test_server.sh up      starts it again.
#
# Root rights come from sudo when the caller is not root. The password goes to the tests by
# environment only: it is never put on a command line or written to a file.
set -euo pipefail

# Test runs of several checkouts may share the one server: each checkout has its own test user,
# password and folder, and the server stays up while any run holds it.
CHECKOUT_KEY=$(cd "$(dirname "$0")/../.." && pwd | md5sum | cut -c1-8)
STATE_DIR=${VRG_FB_STATE_DIR:-/tmp/vrg-fbtest-state-$(id -u)-$CHECKOUT_KEY}
SHARED_DIR=/tmp/vrg-fbtest-shared
FB_ETC=/etc/firebird/3.0
FBGUARD=/usr/sbin/fbguard
INIT_SCRIPT=/etc/init.d/firebird3.0
TEST_USER=VRGTEST_$CHECKOUT_KEY
HOLDER=${2:-$PPID}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi; }
say() { echo "test_server: $*" >&2; }

running() { pidof firebird >/dev/null 2>&1 || pidof fbguard >/dev/null 2>&1; }

# The server answers on its port once it is up.
wait_port() {
  local i
  for i in $(seq 1 100); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

server_up() {
  running && { wait_port; return; }
  if [ -x "$INIT_SCRIPT" ]; then
    as_root "$INIT_SCRIPT" start >/dev/null 2>&1 || true
  fi
  if ! running; then
    # Without the init script: the guardian directly, as the server's own user.
    as_root install -d -o firebird -g firebird -m 0770 /run/firebird3.0
    as_root start-stop-daemon --start --quiet --chuid firebird --exec "$FBGUARD" -- -daemon -forever \
      -pidfile /run/firebird3.0/firebird.pid >/dev/null 2>&1 || true
  fi
  wait_port || { say "the Firebird server did not start"; return 1; }
}

server_down() {
  running || return 0
  if [ -x "$INIT_SCRIPT" ]; then
    as_root "$INIT_SCRIPT" stop >/dev/null 2>&1 || true
  fi
  local i
  for i in $(seq 1 100); do
    running || return 0
    sleep 0.1
  done
  as_root start-stop-daemon --stop --quiet --oknodo --retry 10 --exec "$FBGUARD" >/dev/null 2>&1 || true
  as_root start-stop-daemon --stop --quiet --oknodo --retry 10 --exec /usr/sbin/firebird >/dev/null 2>&1 || true
  ! running
}

# The administrator password that the package wrote at installation (readable by root only).
sysdba_password() {
  as_root sh -c ". $FB_ETC/SYSDBA.password; printf '%s' \"\$ISC_PASSWORD\""
}

# Runs that hold the server: one file per holding process, named after its process id.
hold() { mkdir -p "$SHARED_DIR/holders" && { chmod 1777 "$SHARED_DIR" "$SHARED_DIR/holders" 2>/dev/null || true; }; touch "$SHARED_DIR/holders/$HOLDER"; }
release() { rm -f "$SHARED_DIR/holders/$HOLDER"; }
others_hold() {
  local f
  for f in "$SHARED_DIR"/holders/*; do
    [ -e "$f" ] || continue
    if kill -0 "$(basename "$f")" 2>/dev/null; then return 0; fi
    rm -f "$f"
  done
  return 1
}

start() {
  mkdir -p "$STATE_DIR"
  hold
  if ! running; then
    server_up
    touch "$SHARED_DIR/started"
  fi
  wait_port
  local password data
  # Test databases are written by the server's own user and by the tests: a folder both can use.
  if [ -f "$STATE_DIR/data_dir" ]; then as_root rm -rf "$(cat "$STATE_DIR/data_dir")"; fi
  data=$(mktemp -d /tmp/vrg-fbtest-data.XXXXXX)
  chmod 1777 "$data"
  echo "$data" > "$STATE_DIR/data_dir"
  password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  # The server refuses remote access to its security database, so the user is made from a scratch
  # database. The statements go in on standard input, the administrator's password by environment.
  printf "CREATE DATABASE 'localhost:%s';\nCREATE OR ALTER USER %s PASSWORD '%s';\n%s\nCOMMIT;\nDROP DATABASE;\n" \
      "$data/admin.fdb" "$TEST_USER" "$password" "GRANT CREATE DATABASE TO USER $TEST_USER;" |
    ISC_USER=SYSDBA ISC_PASSWORD=$(sysdba_password) isql-fb -q -b >/dev/null ||
    { say "the test user could not be made"; return 1; }
  printf 'export VRG_FB_SERVER=localhost VRG_FB_USER=%s VRG_FB_PASSWORD=%s VRG_FB_DATA_DIR=%s VRG_FB_CONTROL=%s\n' \
    "$TEST_USER" "$password" "$data" "$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
}

stop() {
  if [ -f "$STATE_DIR/data_dir" ]; then
    as_root rm -rf "$(cat "$STATE_DIR/data_dir")"
    rm -f "$STATE_DIR/data_dir"
  fi
  release
  if [ -f "$SHARED_DIR/started" ] && ! others_hold; then
    server_down
    rm -f "$SHARED_DIR/started"
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  down) server_down ;;
  up) server_up ;;
  *) echo "usage: $0 start | stop | down | up" >&2; exit 2 ;;
esac
