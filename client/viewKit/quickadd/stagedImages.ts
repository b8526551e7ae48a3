// Image files offered to a composer by pasting or dropping: only the images among them are staged.

/** The image files among `files` (none when there are no files at all). */
export function imageFiles(files: FileList | readonly File[] | null | undefined): File[] {
  if (!files) return [];
  return Array.from(files).filter((file) => file.type.startsWith("image/"));
}

/** Whether a paste or drop carries files (then it stages images instead of inserting text). */
export function carriesFiles(data: DataTransfer | null): boolean {
  if (!data) return false;
  if (data.files && data.files.length > 0) return true;
  return Array.from(data.items ?? []).some((item) => item.kind === "file");
}
