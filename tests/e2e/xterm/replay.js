// Replays the bytes a door sent into xterm.js (headless, 80x25) and compares the terminal's
// screen with the door's own model of it at every checkpoint.
//
//   node replay.js <bytes file, UTF-8> <checkpoints file>
//
// The checkpoints file has one line per checkpoint: the byte offset in the bytes file up to
// which the terminal must have read, the cursor row and column (from 1), then 2000 cells as
// "<code point>:<PC attribute>" separated by blanks. A blank cell is compared by its background
// only (its foreground cannot be seen). Exits 0 when every checkpoint matches, else 1 with the
// first differences.
'use strict';
const fs = require('fs');
const { Terminal } = require('@xterm/headless');

const PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7];
const bytes = fs.readFileSync(process.argv[2]);
const checkpoints = fs.readFileSync(process.argv[3], 'utf8').split('\n').filter((l) => l.length > 0);
const term = new Terminal({ cols: 80, rows: 25, allowProposedApi: true, scrollback: 0 });

function cellLook(cell) {
  const chars = cell.getChars();
  const fg = cell.isFgDefault() ? 7 : cell.getFgColor();
  const bg = cell.isBgDefault() ? 0 : cell.getBgColor();
  return { ch: chars === '' ? 32 : chars.codePointAt(0), fg, bg, bold: !!cell.isBold(), blink: !!cell.isBlink(),
           inverse: !!cell.isInverse() };
}

function compare(index, fields) {
  const faults = [];
  const [row, column] = [Number(fields[1]), Number(fields[2])];
  const buffer = term.buffer.active;
  if (buffer.cursorY + 1 !== row || buffer.cursorX + 1 !== column) {
    faults.push(`cursor: terminal (${buffer.cursorY + 1},${buffer.cursorX + 1}), model (${row},${column})`);
  }
  for (let r = 0; r < 25 && faults.length < 8; ++r) {
    const line = buffer.getLine(r);
    for (let c = 0; c < 80 && faults.length < 8; ++c) {
      const [codePoint, attr] = fields[3 + r * 80 + c].split(':').map(Number);
      const look = cellLook(line.getCell(c));
      if (look.inverse) faults.push(`(${r + 1},${c + 1}): terminal draws it inverse`);
      const bg = PC_TO_ANSI[(attr >> 4) & 7];
      const blink = (attr & 0x80) !== 0;
      const blank = codePoint === 32;
      let same = (look.ch === 32) === blank && look.bg === bg && look.blink === blink;
      if (same && !blank) {
        same = look.ch === codePoint && look.fg === PC_TO_ANSI[attr & 7] && look.bold === ((attr & 8) !== 0);
      }
      if (!same) {
        faults.push(`(${r + 1},${c + 1}): terminal U+${look.ch.toString(16)} fg ${look.fg}${look.bold ? ' bold' : ''} ` +
                    `bg ${look.bg}${look.blink ? ' blink' : ''}, model U+${codePoint.toString(16)} attr ` +
                    attr.toString(16).padStart(2, '0'));
      }
    }
  }
  if (faults.length > 0) {
    console.log(`checkpoint ${index + 1} of ${checkpoints.length}:\n  ${faults.join('\n  ')}`);
    process.exit(1);
  }
}

let offset = 0;
function next(index) {
  if (index === checkpoints.length) {
    console.log(`OK ${checkpoints.length} checkpoints, ${bytes.length} bytes`);
    return;
  }
  const fields = checkpoints[index].split(' ');
  const until = Number(fields[0]);
  const piece = bytes.subarray(offset, until);
  offset = until;
  term.write(piece, () => {
    compare(index, fields);
    next(index + 1);
  });
}
next(0);
