// validate.cjs - Khronos' glTF validator on one file: node validate.cjs TOOLS FILE prints the
// validator's report as JSON on standard output (TOOLS: the folder scripts/npm-tools.sh filled).
// Exit status 0 when the validator ran, whatever it found; 2 when it could not read the file.
"use strict";
const fs = require("fs");
const path = require("path");

const [tools, file] = process.argv.slice(2);
if (!tools || !file) {
  console.error("usage: node validate.cjs TOOLS FILE");
  process.exit(2);
}
const validator = require(path.join(path.resolve(tools), "node_modules", "gltf-validator"));

let asset;
try {
  asset = fs.readFileSync(file);
} catch (e) {
  console.error(`validate.cjs: cannot read ${file}: ${e.message}`);
  process.exit(2);
}

// Our files carry their buffers inside; a file that points at another one gets it read from
// beside itself, as a viewer would, so that a wrong reference shows as the validator's message.
const external = (uri) => fs.promises.readFile(path.resolve(path.dirname(file), decodeURIComponent(uri)));

validator
  .validateBytes(new Uint8Array(asset), { uri: path.basename(file), maxIssues: 0, externalResourceFunction: external })
  .then((report) => {
    process.stdout.write(JSON.stringify(report, null, 1) + "\n");
  })
  .catch((error) => {
    console.error(`validate.cjs: the validator could not read ${file}: ${error}`);
    process.exit(2);
  });
