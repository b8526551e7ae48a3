// Reading ZIP archives of text files (an export of notes, the Apple Notes exporter's archive, a
// folder to import): every file entry with its "/"-separated path and its UTF-8 text.
//
// The archive is read from its central directory: the end record is looked for in the last
// 22 + 65,535 bytes (behind a comment, if any), then each central record names an entry, whose
// bytes follow its local header. Stored and deflated entries are read (deflate with fflate);
// entries of other methods are left out, and a damaged directory ends the reading at its first
// bad record, keeping what came before. No ZIP64, no encryption.

import { inflateSync } from "fflate";
import type { UnzippedFile } from "../../protocol";

export type { UnzippedFile } from "../../protocol";

export const NOT_A_ZIP_MESSAGE = "Not a valid .zip file";

const END_SIGNATURE = 0x06054b50;
const CENTRAL_SIGNATURE = 0x02014b50;
const END_LENGTH = 22;
const CENTRAL_LENGTH = 46;
const LOCAL_LENGTH = 30;
const MAX_COMMENT = 65_535;

function endRecord(view: DataView): number {
  const last = view.byteLength - END_LENGTH;
  const first = Math.max(0, last - MAX_COMMENT);
  for (let at = last; at >= first; at--) {
    if (view.getUint32(at, true) === END_SIGNATURE) return at;
  }
  return -1;
}

/**
 * The archive's files in directory order, folders left out; throws `Error("Not a valid .zip
 * file")` when the bytes hold no archive directory.
 */
export function unzipNotes(bytes: Uint8Array): UnzippedFile[] {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const end = bytes.byteLength >= END_LENGTH ? endRecord(view) : -1;
  if (end < 0) throw new Error(NOT_A_ZIP_MESSAGE);
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  const decoder = new TextDecoder("utf-8");
  const out: UnzippedFile[] = [];
  for (let i = 0; i < count; i++) {
    if (at + CENTRAL_LENGTH > bytes.byteLength || view.getUint32(at, true) !== CENTRAL_SIGNATURE) {
      break;
    }
    const method = view.getUint16(at + 10, true);
    const size = view.getUint32(at + 20, true);
    const nameLength = view.getUint16(at + 28, true);
    const extraLength = view.getUint16(at + 30, true);
    const commentLength = view.getUint16(at + 32, true);
    const local = view.getUint32(at + 42, true);
    const name = decoder.decode(
      bytes.subarray(at + CENTRAL_LENGTH, at + CENTRAL_LENGTH + nameLength),
    );
    at += CENTRAL_LENGTH + nameLength + extraLength + commentLength;
    if (name.endsWith("/")) continue;
    if (local + LOCAL_LENGTH > bytes.byteLength) break;
    const start =
      local + LOCAL_LENGTH + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    const data = bytes.subarray(start, start + size);
    let content: Uint8Array;
    if (method === 0) {
      content = data;
    } else if (method === 8) {
      try {
        content = inflateSync(data);
      } catch {
        break; // a damaged entry: what came before is kept
      }
    } else {
      continue;
    }
    out.push({ path: name, content: decoder.decode(content) });
  }
  return out;
}

/** The archive's files without macOS leftovers ("__MACOSX/"), for reading exports back. */
export function readZip(bytes: Uint8Array): UnzippedFile[] {
  return unzipNotes(bytes).filter((file) => !file.path.startsWith("__MACOSX/"));
}
