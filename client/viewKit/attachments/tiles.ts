// How a gallery tile shows an attachment: an image in its own aspect ratio (kept between 0.45 and
// 2.2, so a sliver or a panorama still makes a usable tile), other files as a glyph.

import type { Attachment } from "../../protocol";

export const TILE_MIN_ASPECT = 0.45;
export const TILE_MAX_ASPECT = 2.2;

/** Width / height of the tile; 1 when the image's size is unknown. */
export function tileAspect(width: number | null, height: number | null): number {
  if (!width || !height || width <= 0 || height <= 0) return 1;
  return Math.min(TILE_MAX_ASPECT, Math.max(TILE_MIN_ASPECT, width / height));
}

export type TileKind = "image" | "pdf" | "zip" | "file";

export function tileKind(attachment: Pick<Attachment, "mimeType" | "filename">): TileKind {
  const type = attachment.mimeType.toLowerCase();
  if (type.startsWith("image/")) return "image";
  if (type === "application/pdf" || /\.pdf$/i.test(attachment.filename)) return "pdf";
  if (type.includes("zip") || /\.zip$/i.test(attachment.filename)) return "zip";
  return "file";
}
