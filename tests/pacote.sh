#!/usr/bin/env bash
# The desktop program's files: the desktop entry and the software centres' metadata pass their
# validators, and the Debian package holds the program, the entry, the icons and the metadata.
# Usage: pacote.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
fonte=$1 construcao=$2
desktop-file-validate "$fonte/data/example.orvalen.Tabelora.desktop"
appstreamcli validate --no-net "$construcao/example.orvalen.Tabelora.metainfo.xml"

saida=$(mktemp -d)
trap 'rm -rf "$saida"' EXIT
(cd "$construcao" && cpack -G DEB -B "$saida" >/dev/null)
pacote=$(ls "$saida"/tabelora_*.deb)
conteudo=$(dpkg-deb -c "$pacote")
for arquivo in ./usr/bin/tabelora \
    ./usr/share/applications/example.orvalen.Tabelora.desktop \
    ./usr/share/metainfo/example.orvalen.Tabelora.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/tabelora.svg \
    ./usr/share/icons/hicolor/48x48/apps/tabelora.png \
    ./usr/share/icons/hicolor/256x256/apps/tabelora.png; do
    grep -q " $arquivo\$" <<<"$conteudo" || { echo "falta no pacote: $arquivo" >&2; exit 1; }
done
dependencias=$(dpkg-deb -f "$pacote" Depends)
for d in mariadb-server qt6-translations-l10n fonts-liberation2 libqt6core6; do
    grep -q "$d" <<<"$dependencias" || { echo "falta a dependência $d: $dependencias" >&2; exit 1; }
done
