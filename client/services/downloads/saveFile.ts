// Saving bytes as a file where the platform saves downloads: a blob and a "download" link. In a
// browser that is the browser's download; the desktop host lets such links through to its web
// view, which writes the file into the downloads folder.

export interface FileToSave {
  filename: string;
  mimeType: string;
  bytes: Uint8Array<ArrayBuffer>;
}

export function saveFile(file: FileToSave): void {
  const url = URL.createObjectURL(new Blob([file.bytes], { type: file.mimeType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = file.filename;
  link.rel = "noopener";
  document.body.append(link);
  link.click();
  link.remove();
  // The download has read the blob long before; the address is let go a minute later.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
