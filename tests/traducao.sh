#!/usr/bin/env bash
# Fails when a text the program shows is missing from the English translation or unfinished
# there. Usage: traducao.sh SOURCE_ROOT LUPDATE
set -euo pipefail
raiz=$1
lupdate=$2
temporaria=$(mktemp -d)
trap 'rm -rf "$temporaria"' EXIT
cp "$raiz/translations/tabelora_en.ts" "$temporaria/en.ts"
# The texts of the sources as they are now, merged into a copy of the translation: a new or
# changed text comes out unfinished.
"$lupdate" -silent -recursive "$raiz/src" -source-language pt_BR -target-language en \
    -ts "$temporaria/en.ts"
if grep -q 'type="unfinished"' "$temporaria/en.ts"; then
    echo "Textos sem tradução em inglês. Atualize com" >&2
    echo "  lupdate -recursive src -ts translations/tabelora_en.ts" >&2
    echo "e traduza no Qt Linguist:" >&2
    grep -B2 'type="unfinished"' "$temporaria/en.ts" | grep '<source>' >&2
    exit 1
fi
