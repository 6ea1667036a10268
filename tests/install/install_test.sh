#!/usr/bin/env bash
# Installs the build with DESTDIR into a staging prefix /usr and checks the layout, the menu
# entry, the AppStream metadata and the manual pages; then starts the installed programs as a
# user whose home is a fresh temporary directory and checks that they keep their files there
# and change nothing in the installation.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
usr=$stage/usr

# The layout: exactly these files, the programs executable, the rest plain data.
expected="bin/brenvals-sql
bin/brenvals-sql-cli
lib/brenvals-sql/brenvals-class-view.so
lib/brenvals-sql/libbrenvals-core.so
share/applications/brenvals-sql.desktop
share/brenvals-sql/taxreg000.mdb
share/doc/brenvals-sql/changelog.gz
share/doc/brenvals-sql/copyright
share/icons/hicolor/256x256/apps/brenvals-sql.png
share/icons/hicolor/scalable/apps/brenvals-sql.svg
share/man/man1/brenvals-sql-cli.1.gz
share/man/man1/brenvals-sql.1.gz
share/metainfo/example.brenvals.sql.metainfo.xml"
actual=$(cd "$usr" && find . -mindepth 1 ! -type d -printf '%P\n' | LC_ALL=C sort)
[[ $actual == "$expected" ]] ||
  fail "installed files differ from the layout:
$(diff <(echo "$expected") <(echo "$actual") || true)"
[[ $(find "$stage" -mindepth 1 -maxdepth 1 -printf '%P\n') == usr ]] || fail "files outside usr/"
for program in brenvals-sql brenvals-sql-cli; do
  [[ -x $usr/bin/$program ]] || fail "$program is not executable"
done
while read -r file; do
  [[ -x $usr/$file ]] && fail "$file is executable"
done < <(echo "$expected" | grep -v '^bin/')
# The programs and the module load the one core from the program's own lib folder.
for binary in bin/brenvals-sql bin/brenvals-sql-cli lib/brenvals-sql/brenvals-class-view.so; do
  found=$(ldd "$usr/$binary" | awk '$1 == "libbrenvals-core.so" {print $3}' | xargs -r realpath)
  [[ $found == "$usr/lib/brenvals-sql/libbrenvals-core.so" ]] ||
    fail "$binary loads the core from '$found', not from the program's lib folder"
done
cmp -s "$usr/share/brenvals-sql/taxreg000.mdb" "$build/bin/taxreg000.mdb" ||
  fail "the installed master is not the built one"

# The icon: a 256 x 256 PNG and an SVG.
/usr/bin/python3 - "$usr/share/icons/hicolor/256x256/apps/brenvals-sql.png" <<'PY' ||
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
assert struct.unpack(">II", data[16:24]) == (256, 256), struct.unpack(">II", data[16:24])
PY
  fail "the 256 px icon is not a 256 x 256 PNG"
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/brenvals-sql.svg" || fail "the icon is no SVG"

# The menu entry and the metadata, by the freedesktop.org tools.
desktop=$usr/share/applications/brenvals-sql.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx 'Exec=brenvals-sql' "$desktop" || fail "Exec must name the program without a path"
grep -qx 'Icon=brenvals-sql' "$desktop" || fail "the menu entry names another icon"
grep -Eq '^Categories=(.*;)?Education;' "$desktop" || fail "the menu entry is not in Education"
grep -Eq '^Categories=(.*;)?Database;' "$desktop" || fail "the menu entry is not in Database"
metainfo=$usr/share/metainfo/example.brenvals.sql.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -q '<launchable type="desktop-id">brenvals-sql.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch the menu entry"
grep -q '<screenshot' "$metainfo" || fail "the metadata has no screenshot"

# The manual pages: formatted without a warning, and the tool's page holds every command and
# option that the tool's help lists.
render() {
  LC_ALL=C.UTF-8 MANWIDTH=200 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 "$1" 2>"$work/man.err" |
    col -b
  [[ ! -s $work/man.err ]] || fail "man warns about $1: $(cat "$work/man.err")"
}
render "$usr/share/man/man1/brenvals-sql.1.gz" >"$work/gui.txt"
grep -q -- '--startup-check' "$work/gui.txt" || fail "brenvals-sql(1) lacks --startup-check"
render "$usr/share/man/man1/brenvals-sql-cli.1.gz" >"$work/cli.txt"
cli=$usr/bin/brenvals-sql-cli
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | grep -oE '^  [a-z][a-z-]*' | tr -d ' ')
grep -qx check <<<"$commands" || fail "no commands read from the tool's help: $commands"
for command in $commands; do
  grep -qE "^ +brenvals-sql-cli $command " "$work/cli.txt" ||
    fail "brenvals-sql-cli(1) lacks the command $command"
  section=$(sed -n "/^ \+brenvals-sql-cli $command /,/^ \+brenvals-sql-cli [a-z]/p" "$work/cli.txt")
  for option in $("$cli" "$command" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
    grep -q -- "$option" <<<"$section" ||
      fail "brenvals-sql-cli(1) lacks $option of $command"
  done
done
for option in --help --version; do
  grep -q -- "$option" "$work/cli.txt" || fail "brenvals-sql-cli(1) lacks $option"
done

# The installed programs, run by a user with a fresh home: their files go to the per-user data
# directory, and nothing changes in the installation or the current directory.
home=$work/home
mkdir -p "$home" "$work/cwd" "$home/runtime"
chmod 700 "$home/runtime"
snapshot() { (cd "$stage" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort && find . -type f -exec md5sum {} + | LC_ALL=C sort); }
snapshot >"$work/stage.before"
as_user() {
  (cd "$work/cwd" && env -u BRENVALS_PROGRAM_DIR -u XDG_DATA_HOME \
    -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
    HOME="$home" XDG_DATA_DIRS="$work/no-data" XDG_CONFIG_DIRS="$work/no-config" \
    XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen "$@")
}
out=$(as_user "$usr/bin/brenvals-sql" --startup-check 2>"$work/gui.err") ||
  fail "brenvals-sql --startup-check failed: $out $(cat "$work/gui.err")"
[[ $out == ready ]] || fail "brenvals-sql --startup-check printed '$out', not ready"
data="$home/.local/share/Brenvals/Brenvals SQL"
for file in taxreg000.mdb taxreg001.mdb DataSource.dsn; do
  [[ -f $data/$file ]] || fail "$file is not in the per-user data directory"
done
cmp -s "$data/taxreg000.mdb" "$usr/share/brenvals-sql/taxreg000.mdb" ||
  fail "the per-user master is not a copy of the installed one"
grep -q "^DBQ=$data/taxreg001.mdb"$'\r'"\$" "$data/DataSource.dsn" ||
  fail "the data source does not name the per-user working copy"

# The tool finds the same master by default.
as_user "$cli" vocabulary --seed 7 >"$work/names"
statement=$(as_user "$cli" answer --vocabulary "$work/names" --slot 0)
as_user "$cli" check --vocabulary "$work/names" --slot 0 "$statement" >"$work/check.json" ||
  fail "the tool's check with its default master failed: $(cat "$work/check.json")"

snapshot >"$work/stage.after"
diff "$work/stage.before" "$work/stage.after" >&2 || fail "the installation changed"
[[ -z $(ls -A "$work/cwd") ]] || fail "files were written to the current directory"
echo "install layout, menu entry, metadata, manual pages and per-user files: ok"
