// Saving a file the service handed over as base64: a blob, then the page's download link.

import type { DownloadedFile } from "../../protocol";

export function toBytes(base64: string): Uint8Array<ArrayBuffer> {
  const text = atob(base64);
  const bytes = new Uint8Array(new ArrayBuffer(text.length));
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

export function saveDownloadedFile(file: DownloadedFile): void {
  const url = URL.createObjectURL(new Blob([toBytes(file.dataBase64)], { type: file.mimeType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = file.filename;
  link.rel = "noopener";
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
