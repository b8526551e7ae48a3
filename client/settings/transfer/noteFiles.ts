// The file list of a notes import, in the order chosen: a ".zip" (any letter case) contributes
// every file inside it; any other file its path within the chosen folder (or its name) and its
// text. Files that cannot be notes (pictures, PDFs, canvases) are listed with no text: the
// service skips them by their names and reports them, and their bytes stay on this device.

import type { UnzippedFile } from "../../protocol";
import { unzipNotes } from "../../services/zip/readZip";

const TEXT_EXTENSIONS = new Set(["md", "markdown", "txt", "text", "html", "htm"]);

export interface ChosenFile {
  name: string;
  /** "Vault/Sub/Note.md" when a folder was chosen (its own name first), else "". */
  webkitRelativePath?: string;
  text(): Promise<string>;
  arrayBuffer(): Promise<ArrayBuffer>;
}

/** The path within the chosen folder: the relative path without the folder's own name. */
export function pathInFolder(file: Pick<ChosenFile, "name" | "webkitRelativePath">): string {
  const relative = file.webkitRelativePath ?? "";
  if (!relative) return file.name;
  const slash = relative.indexOf("/");
  return slash >= 0 ? relative.slice(slash + 1) : relative;
}

function extension(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(dot + 1).toLowerCase() : "";
}

export async function noteFilesFrom(
  files: readonly ChosenFile[],
  onRead: (done: number, total: number) => void = () => {},
): Promise<UnzippedFile[]> {
  const out: UnzippedFile[] = [];
  for (let i = 0; i < files.length; i++) {
    const file = files[i];
    if (extension(file.name) === "zip") {
      out.push(...unzipNotes(new Uint8Array(await file.arrayBuffer())));
    } else {
      const path = pathInFolder(file);
      const content = TEXT_EXTENSIONS.has(extension(file.name)) ? await file.text() : "";
      out.push({ path, content });
    }
    onRead(i + 1, files.length);
  }
  return out;
}
