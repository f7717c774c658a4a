// Leaves out of emscripten's runtime (kelmor.js) the members of its objects
// (FS, MEMFS, IDBFS, ...) that nothing names, and the `Module.FS_*` copies of
// FS functions that nothing reads: emscripten keeps a library
// object whole once anything uses it, and the minifier cannot tell which of
// its members are used. A member stays when its name appears anywhere else
// in kelmor.js or in the page's scripts, as a member (`.name`), a string or
// an identifier; removing one can free others, so it goes on until none is
// left to remove.
// Usage: node trim-runtime.js KELMOR_JS [PAGE_SCRIPT...]
'use strict';
const fs = require('fs');
const acorn = require('acorn');

const objects = new Set(['FS', 'MEMFS', 'IDBFS', 'TTY', 'PATH', 'PATH_FS',
                         'SYSCALLS', 'JSEvents', 'Asyncify', 'Browser']);
const file = process.argv[2];
const pageText = process.argv.slice(3)
    .map(name => fs.readFileSync(name, 'utf8')).join('\n');

// Every name kelmor.js or the page's scripts use, with how often.
function namesUsed(ast) {
  const used = new Map();
  const add = name => used.set(name, (used.get(name) || 0) + 1);
  (function walk(node) {
    if (node.type === 'MemberExpression') {
      if (!node.computed) add(node.property.name);
    } else if (node.type === 'Literal' && typeof node.value === 'string') {
      add(node.value);
    } else if (node.type === 'Identifier') {
      add(node.name);
    }
    for (const key of Object.keys(node)) {
      const value = node[key];
      if (key === 'key' && node.type === 'Property' && !node.computed) continue;
      if (Array.isArray(value)) {
        value.forEach(child => child && typeof child.type === 'string' && walk(child));
      } else if (value && typeof value.type === 'string') {
        walk(value);
      }
    }
  })(ast);
  for (const match of pageText.matchAll(/[A-Za-z_$][\w$]*/g)) add(match[0]);
  return used;
}

// The members of the objects above that no name reaches, and the runtime's
// legacy `Module["FS_..."] = FS...;` hand-outs that nothing reads, as
// source ranges.
function unusedMembers(ast, used) {
  const cuts = [];
  const handOuts = new Map();
  for (const statement of ast.body) {
    const e = statement.expression;
    if (statement.type !== 'ExpressionStatement' ||
        e.type !== 'AssignmentExpression' || e.left.type !== 'MemberExpression' ||
        e.left.object.name !== 'Module' || !e.left.computed ||
        typeof e.left.property.value !== 'string' ||
        !e.left.property.value.startsWith('FS_')) {
      continue;
    }
    const name = e.left.property.value;
    handOuts.set(name, (handOuts.get(name) || []).concat([statement]));
  }
  for (const [name, statements] of handOuts) {
    if (used.get(name) !== statements.length) continue;
    for (const statement of statements) {
      cuts.push([statement.start, statement.end]);
    }
  }
  for (const statement of ast.body) {
    if (statement.type !== 'VariableDeclaration') continue;
    for (const declaration of statement.declarations) {
      const init = declaration.init;
      if (!objects.has(declaration.id.name) || !init ||
          init.type !== 'ObjectExpression') {
        continue;
      }
      init.properties.forEach((property, i) => {
        if (property.type !== 'Property' || property.computed) return;
        const name = property.key.name || String(property.key.value);
        if (used.has(name)) return;
        const next = init.properties[i + 1];
        cuts.push([property.start, next ? next.start : property.end]);
      });
    }
  }
  return cuts;
}

let source = fs.readFileSync(file, 'utf8');
let removed = 0;
for (;;) {
  const ast = acorn.parse(source, {ecmaVersion: 2020});
  const cuts = unusedMembers(ast, namesUsed(ast));
  if (cuts.length === 0) break;
  cuts.sort((a, b) => b[0] - a[0]);
  for (const [start, end] of cuts) {
    source = source.slice(0, start) + source.slice(end);
  }
  removed += cuts.length;
}
fs.writeFileSync(file, source);
console.log('trim-runtime: ' + removed + ' unused runtime members left out');
