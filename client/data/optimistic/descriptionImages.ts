// Image references to an attachment inside a task's description: removing an attachment removes
// them too, so the text shows no broken images.

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/**
 * The text without any Markdown image whose address contains "attachments/" followed by the
 * attachment id, each together with the spaces or tabs after it and one line break; the rest of
 * the text is kept as it was.
 */
export function stripAttachmentImages(text: string, attachmentId: string): string {
  if (!text || !attachmentId) return text;
  const id = escapeRegExp(attachmentId);
  const image = new RegExp(
    String.raw`!\[[^\]\n]*\]\(\s*<?[^)\s>]*attachments\/${id}(?![\w-])[^)\s>]*>?` +
      String.raw`(?:\s+(?:"[^"\n]*"|'[^'\n]*'))?\s*\)[ \t]*(?:\r?\n)?`,
    "g",
  );
  return text.replace(image, "");
}
