#!/bin/sh
# The desktop program runs `brenvals-sql-cli download` for a download, so its ELF NEEDED list
# must hold neither libcurl nor a library that only libcurl needs (TLS, LDAP, SSH, HTTP/2, ...).
# Usage: links_no_curl.sh READELF PROGRAM
set -eu
readelf=$1
program=$2
dynamic=$("$readelf" -d "$program")
needed=$(printf '%s\n' "$dynamic" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
if [ -z "$needed" ]; then
  echo "FAIL: no NEEDED entries read from $program" >&2
  exit 1
fi
echo "$program needs:"
printf '  %s\n' $needed
unwanted=$(printf '%s\n' "$needed" |
  grep -E '^lib(curl|ssl|crypto|gnutls|nettle|hogweed|nghttp2|ldap|lber|ssh|ssh2|rtmp|psl|idn2|gssapi_krb5|krb5|brotlidec)[.-]' ||
  true)
if [ -n "$unwanted" ]; then
  echo "FAIL: the desktop program links what only the download needs:" >&2
  printf '  %s\n' $unwanted >&2
  exit 1
fi
echo "ok: no libcurl and nothing it brings"
