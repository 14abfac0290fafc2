#!/bin/sh
# The browser tests: puppeteer-core as pinned in package-lock.json (installed with npm ci,
# no browser download), then node's test runner over tests/web against Debian's Chromium.
# Needs build/web (cmake --build --preset web) and the release build's velmora-server.
set -eu
cd "$(dirname "$0")/../.."

# Installed again only when the lock has changed since the last install.
if ! cmp -s package-lock.json node_modules/.velmora-lock; then
    npm ci --ignore-scripts --no-audit --no-fund
    cp package-lock.json node_modules/.velmora-lock
fi

exec node --test --test-concurrency=1 --test-reporter=spec tests/web/*.test.mjs
