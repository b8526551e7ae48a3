// Which files may be attached to a task (images, PDF documents, ZIP archives) and how they are
// taken from a paste or a drop. Other files are ignored without a word.

/** The file chooser's filter. */
export const ATTACHMENT_ACCEPT =
  "image/*,application/pdf,.pdf,application/zip,application/x-zip-compressed,.zip";

const ZIP_TYPES = new Set(["application/zip", "application/x-zip-compressed", "application/x-zip"]);

/** Images of any kind, PDFs and ZIPs; a ".pdf" or ".zip" name counts whatever the type says. */
export function isAllowedAttachment(file: { type: string; name: string }): boolean {
  const type = file.type.toLowerCase();
  if (type.startsWith("image/") || type === "application/pdf" || ZIP_TYPES.has(type)) return true;
  return /\.(pdf|zip)$/i.test(file.name);
}

/** The type to declare for a file: its own, else the one its name gives (PDF, ZIP). */
export function declaredType(file: { type: string; name: string }): string {
  if (file.type) return file.type;
  if (/\.pdf$/i.test(file.name)) return "application/pdf";
  if (/\.zip$/i.test(file.name)) return "application/zip";
  return "application/octet-stream";
}

const fileKey = (file: File): string => `${file.name}\u0000${file.size}\u0000${file.type}`;

/** The files with duplicates (same name, size and type) kept once, in order. */
export function distinctFiles(files: Iterable<File>): File[] {
  const seen = new Set<string>();
  const out: File[] = [];
  for (const file of files) {
    const key = fileKey(file);
    if (seen.has(key)) continue;
    seen.add(key);
    out.push(file);
  }
  return out;
}

/** The part of a paste or drop transfer that holds files. */
export type FileTransfer = Pick<DataTransfer, "files" | "items">;

/**
 * The allowed files of a paste or drop: those of its file list, then every file-kind item turned
 * into a file (some sources deliver clipboard images only as items), each once.
 */
export function attachmentFilesFrom(transfer: FileTransfer | null | undefined): File[] {
  if (!transfer) return [];
  const found: File[] = [];
  for (const file of Array.from(transfer.files ?? [])) {
    if (isAllowedAttachment(file)) found.push(file);
  }
  for (const item of Array.from(transfer.items ?? [])) {
    if (item.kind !== "file") continue;
    const file = item.getAsFile();
    if (file && isAllowedAttachment(file)) found.push(file);
  }
  return distinctFiles(found);
}

/** Whether a transfer carries files at all (a drag over a composer shows it can be dropped). */
export function carriesFiles(transfer: FileTransfer | null | undefined): boolean {
  if (!transfer) return false;
  if (transfer.files && transfer.files.length > 0) return true;
  return Array.from(transfer.items ?? []).some((item) => item.kind === "file");
}
