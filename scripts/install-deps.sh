#!/usr/bin/env bash
# Installs what Quendrix needs to build, run and test on Debian 12 (run as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  g++ make cmake ninja-build pkg-config binutils libgtest-dev libgmock-dev libbenchmark-dev \
  libwxgtk3.2-dev libwxsqlite3-3.2-dev libsqlite3-dev sqlite3 libcairo2-dev \
  libcurl4-openssl-dev libsodium-dev \
  xvfb xauth fonts-dejavu-core fonts-liberation gettext wx3.2-i18n poppler-utils \
  python3 imagemagick x11-apps x11-utils libxtst-dev librsvg2-common zip unzip
dpkg -s locales >/dev/null 2>&1 || apt-get install -y --no-install-recommends locales
locale -a 2>/dev/null | grep -qi '^fr_FR.utf8$' || localedef -i fr_FR -f UTF-8 fr_FR.UTF-8 || true
