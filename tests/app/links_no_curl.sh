#!/bin/sh
# The desktop program runs `brenvals-sql-cli download` for a download, so neither its ELF NEEDED
# list nor that of the core library it loads may hold libcurl or a library that only libcurl
# needs (TLS, LDAP, SSH, HTTP/2, ...).
# Usage: links_no_curl.sh READELF PROGRAM [LIBRARY...]
set -eu
readelf=$1
shift
for program in "$@"; do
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
  echo "FAIL: $program links what only the download needs:" >&2
  printf '  %s\n' $unwanted >&2
  exit 1
fi
done
echo "ok: no libcurl and nothing it brings"
