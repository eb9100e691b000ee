#!/usr/bin/env bash
# Builds the Debian package velmorak_<version>_<arch>.deb (CPack) and signs it
# with the site's release key: a detached signature velmorak_<...>.deb.sig
# beside it, which velmorak-update checks against the public key the package
# installs (/usr/share/velmorak/release-key.gpg) before anything is installed.
#
#   scripts/package.sh --key KEYID [--gnupghome DIR]   sign with the site's key
#   scripts/package.sh --throwaway-key DIR             demo and tests: a key made
#                                                      once in DIR (never commit it)
# Options:
#   --version V      stamp version V instead of CMakeLists.txt's (test packages)
#   --publish DIR    also copy the package and signature into DIR/Velmorak/ and
#                    write the version there (DIR=demo/www: the demo's update server)
# Environment: VEL_BUILD_DIR (default build). The package lands in
# <build dir>/package/; its path is the last line printed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

KEY=""
GNUPG_HOME="${GNUPGHOME:-$HOME/.gnupg}"
THROWAWAY=""
VERSION=""
PUBLISH=""
while [ $# -gt 0 ]; do
  case "$1" in
    --key) KEY="$2"; shift 2 ;;
    --gnupghome) GNUPG_HOME="$2"; shift 2 ;;
    --throwaway-key) THROWAWAY="$2"; shift 2 ;;
    --version) VERSION="$2"; shift 2 ;;
    --publish) PUBLISH="$2"; shift 2 ;;
    -h | --help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "package.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ -n "$THROWAWAY" ]; then
  mkdir -p "$THROWAWAY"
  chmod 700 "$THROWAWAY"
  GNUPG_HOME="$(cd "$THROWAWAY" && pwd)"
  if ! gpg --homedir "$GNUPG_HOME" --batch --list-secret-keys 2>/dev/null | grep -q sec; then
    echo "Making a throw-away release key in $GNUPG_HOME"
    gpg --homedir "$GNUPG_HOME" --batch --quiet --passphrase '' \
      --quick-gen-key "Velmorak throw-away release key <release@velmorak.invalid>" ed25519 sign never
  fi
  KEY="$(gpg --homedir "$GNUPG_HOME" --batch --with-colons --list-secret-keys | awk -F: '/^fpr/ {print $10; exit}')"
fi
if [ -z "$KEY" ]; then
  echo "package.sh: name the release key (--key KEYID [--gnupghome DIR]) or use --throwaway-key DIR" >&2
  exit 2
fi

"./scripts/setup-deps.sh"

BUILD_DIR="${VEL_BUILD_DIR:-build}"
mkdir -p "$BUILD_DIR/package"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
PUBKEY="$BUILD_DIR/package/release-key.gpg"
gpg --homedir "$GNUPG_HOME" --batch --export "$KEY" >"$PUBKEY"
[ -s "$PUBKEY" ] || { echo "package.sh: no public key $KEY in $GNUPG_HOME" >&2; exit 1; }

configure() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELMORAK_RELEASE_KEY="$PUBKEY" -DVELMORAK_VERSION_OVERRIDE="$1" >/dev/null
}
# A stamped version is for this package only: the build folder gets its own
# back. A throw-away key's agent ends with the script.
cleanup() {
  if [ -n "$VERSION" ]; then configure ""; fi
  if [ -n "$THROWAWAY" ]; then gpgconf --homedir "$GNUPG_HOME" --kill gpg-agent 2>/dev/null || true; fi
}
trap cleanup EXIT
configure "$VERSION"
cmake --build "$BUILD_DIR" -j"$(nproc)" --target velmorak velmorak-sql velmorak_tsql velmorak-update

STAMPED="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")"
ARCH="$(dpkg --print-architecture)"
DEB="$BUILD_DIR/package/velmorak_${STAMPED}_${ARCH}.deb"
rm -f "$DEB" "$DEB.sig"
(cd "$BUILD_DIR" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
[ -f "$DEB" ] || { echo "package.sh: cpack made no $DEB" >&2; exit 1; }

gpg --homedir "$GNUPG_HOME" --batch --yes --quiet --local-user "$KEY" --detach-sign --output "$DEB.sig" "$DEB"
gpgv --keyring "$PUBKEY" "$DEB.sig" "$DEB" 2>/dev/null || { echo "package.sh: the signature does not verify" >&2; exit 1; }

if [ -n "$PUBLISH" ]; then
  mkdir -p "$PUBLISH/Velmorak"
  cp "$DEB" "$DEB.sig" "$PUBLISH/Velmorak/"
  printf '%s\r\n' "$STAMPED" >"$PUBLISH/Velmorak/Velmorak_pnversion.txt"
fi
echo "$DEB"
