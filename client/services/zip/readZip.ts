// Reading a ZIP of text files (an export of notes, a folder to import): every file entry with its
// "/"-separated path and its UTF-8 text. Folders and macOS resource forks are left out.

import { unzipSync } from "fflate";

export interface UnzippedFile {
  path: string;
  content: string;
}

/** The archive's files; throws when the bytes are not a ZIP archive. */
export function readZip(bytes: Uint8Array): UnzippedFile[] {
  const entries = unzipSync(bytes);
  const decoder = new TextDecoder("utf-8");
  return Object.entries(entries)
    .filter(([path]) => !path.endsWith("/") && !path.startsWith("__MACOSX/"))
    .map(([path, data]) => ({ path, content: decoder.decode(data) }));
}
