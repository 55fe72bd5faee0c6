#!/usr/bin/env bash
# `cmake --install` of the build into a fresh prefix: the two programs, the
# desktop entry (opening a project file), the program's icon, the project
# file type and its icon land where the desktop looks for them, and each
# file is valid for its tools (xmllint; desktop-file-validate and
# update-mime-database where installed: the type is then found by *.nqp).
#   tests/ui/install_test.sh BUILD_DIR
set -uo pipefail
build=${1:?usage: install_test.sh BUILD_DIR}
prefix=$(mktemp -d /tmp/norquill-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1; then
  cat "$prefix.log" >&2
  rm -f "$prefix.log"
  echo "FAIL cmake --install" >&2
  exit 1
fi
rm -f "$prefix.log"

for program in bin/norquill bin/norquill-calc; do
  [[ -x $prefix/$program ]] || fail "$program not installed"
done
desktop=$prefix/share/applications/norquill.desktop
mime=$prefix/share/mime/packages/norquill-project.xml
icons=$prefix/share/icons/hicolor/scalable
for file in "$desktop" "$mime" "$icons/apps/norquill.svg" \
            "$icons/mimetypes/application-x-norquill-project.svg"; do
  [[ -f $file ]] || fail "${file#$prefix/} not installed"
done
if [[ $failures -gt 0 ]]; then exit 1; fi

grep -qx 'Exec=norquill %f' "$desktop" || fail "desktop entry: Exec does not take %f"
grep -qx 'MimeType=application/x-norquill-project;' "$desktop" || fail "desktop entry: no MimeType"
xmllint --noout "$mime" "$icons/apps/norquill.svg" "$icons/mimetypes/application-x-norquill-project.svg" \
  || fail "xmllint"
# The type as it is written: its name, glob, icon and both comments.
for want in 'type="application/x-norquill-project"' '<glob pattern="\*.nqp"/>' \
            '<icon name="application-x-norquill-project"/>' '<comment>' '<comment xml:lang="zh_CN">'; do
  grep -q "$want" "$mime" || fail "mime type: no $want"
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed: not run"
fi
if command -v update-mime-database > /dev/null; then
  if update-mime-database "$prefix/share/mime"; then
    grep -q '^[0-9]*:application/x-norquill-project:\*\.nqp$' "$prefix/share/mime/globs2" \
      || fail "update-mime-database: *.nqp is not application/x-norquill-project"
    grep -q '^application/x-norquill-project:application-x-norquill-project$' \
      "$prefix/share/mime/icons" || fail "update-mime-database: no icon for the type"
  else
    fail "update-mime-database"
  fi
else
  echo "update-mime-database not installed: not run"
fi
if [[ $failures -eq 0 ]]; then echo "installed and valid: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"; fi
exit $((failures > 0))
