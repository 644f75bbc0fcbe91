// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator anchor in the browser: the small mode 13h program of ours
// that the window's benchmark runs in DOSBox (scripts/anchor-box.asm),
// assembled with nasm into a js-dos bundle, and js-dos's player over it on
// a page of this server, the emulator's files from the npm package.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { scratchDir } from './lib.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const program = path.join(here, '..', '..', 'scripts', 'anchor-box.asm');
const jsdosDist = path.join(here, 'node_modules', 'js-dos', 'dist');

// A bundle is a zip holding .jsdos/dosbox.conf and the program; js-dos
// unpacks it into DOSBox's working folder. The program runs until Esc.
const dosboxConf = `[cpu]
cycles=auto
[autoexec]
mount c .
c:
BOX
`;

// Why the anchor cannot be built here, or null.
export function anchorMissing() {
  for (const tool of ['nasm', 'zip']) {
    if (spawnSync(tool, ['-v'], { stdio: 'ignore' }).error) return `no ${tool} (scripts/setup.sh --web)`;
  }
  if (!fs.existsSync(path.join(jsdosDist, 'js-dos.js'))) return 'no js-dos (npm ci in tests/browser)';
  return null;
}

function run(command, args, cwd) {
  const r = spawnSync(command, args, { cwd, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${command} ${args.join(' ')}: ${r.error?.message || r.stderr.trim()}`);
}

// A folder to serve: the page, the bundle and js-dos's files. Returns it.
export function buildAnchor() {
  const dir = scratchDir('jsdos');
  const box = path.join(dir, 'box');
  fs.mkdirSync(path.join(box, '.jsdos'), { recursive: true });
  run('nasm', ['-f', 'bin', program, '-o', path.join(box, 'BOX.COM')]);
  fs.writeFileSync(path.join(box, '.jsdos', 'dosbox.conf'), dosboxConf);
  run('zip', ['-q', '-X', path.join(dir, 'box.jsdos'), '.jsdos/dosbox.conf', 'BOX.COM'], box);
  fs.copyFileSync(path.join(here, 'jsdos', 'index.html'), path.join(dir, 'index.html'));
  fs.symlinkSync(jsdosDist, path.join(dir, 'js-dos'));
  return dir;
}

// The anchor's page, as served by lib.mjs's serve() with that folder.
export const anchorPath = '/fixtures/';

// Loads the anchor's page in `page` and waits until the program's first
// frame is on its canvas; returns that moment (ms after navigation).
export async function openAnchor(page, server, timeout = 60000) {
  await page.goto(`${server.url}${anchorPath}`);
  await page.waitForFunction(() => window.anchor.firstFrame !== null, { timeout, polling: 20 });
  return page.evaluate(() => window.anchor.firstFrame);
}
