// The preview an image upload carries, made here so galleries load a few kilobytes per image:
// at most 320 px on its longest edge, WebP (JPEG where WebP cannot be encoded) at quality 0.72.
// It never fails: any trouble gives no preview, and the full file is uploaded alone.

export const THUMB_MAX_EDGE = 320;
export const THUMB_QUALITY = 0.72;
/** An image that has not decoded by then gets no preview. */
const DECODE_TIMEOUT_MS = 10_000;

export interface ThumbnailFields {
  thumbnailBase64?: string;
  thumbMimeType?: string;
  width?: number;
  height?: number;
}

/**
 * What to make of an image of natural size w × h: nothing when a side is 0; only its size when
 * it is already small or a GIF (re-encoding would lose the animation); else the preview size.
 */
export function thumbnailPlan(
  width: number,
  height: number,
  type: string,
): { width: number; height: number; thumb: { width: number; height: number } | null } | null {
  if (!(width > 0) || !(height > 0)) return null;
  const scale = Math.min(1, THUMB_MAX_EDGE / Math.max(width, height));
  if (scale === 1 || type.toLowerCase() === "image/gif") return { width, height, thumb: null };
  return {
    width,
    height,
    thumb: {
      width: Math.max(1, Math.round(width * scale)),
      height: Math.max(1, Math.round(height * scale)),
    },
  };
}

function decode(dataUrl: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    const timer = setTimeout(
      () => reject(new Error("The image took too long to decode.")),
      DECODE_TIMEOUT_MS,
    );
    image.onload = () => {
      clearTimeout(timer);
      resolve(image);
    };
    image.onerror = () => {
      clearTimeout(timer);
      reject(new Error("The image could not be decoded."));
    };
    image.src = dataUrl;
  });
}

/** Encodes the canvas as WebP, or as JPEG where the browser cannot write WebP. */
function encode(canvas: HTMLCanvasElement): { dataUrl: string; type: string } | null {
  const webp = canvas.toDataURL("image/webp", THUMB_QUALITY);
  if (webp.startsWith("data:image/webp")) return { dataUrl: webp, type: "image/webp" };
  const jpeg = canvas.toDataURL("image/jpeg", THUMB_QUALITY);
  if (jpeg.startsWith("data:image/jpeg")) return { dataUrl: jpeg, type: "image/jpeg" };
  return null;
}

/** The preview fields of an image given as a data URL; {} for anything that is not an image. */
export async function makeThumbnail(dataUrl: string, type: string): Promise<ThumbnailFields> {
  if (!type.toLowerCase().startsWith("image/")) return {};
  try {
    const image = await decode(dataUrl);
    const plan = thumbnailPlan(image.naturalWidth, image.naturalHeight, type);
    if (!plan) return {};
    const size = { width: plan.width, height: plan.height };
    if (!plan.thumb) return size;
    const canvas = document.createElement("canvas");
    canvas.width = plan.thumb.width;
    canvas.height = plan.thumb.height;
    const context = canvas.getContext("2d");
    if (!context) return size;
    context.drawImage(image, 0, 0, plan.thumb.width, plan.thumb.height);
    const encoded = encode(canvas);
    if (!encoded || encoded.dataUrl.length >= dataUrl.length) return size;
    return { ...size, thumbnailBase64: encoded.dataUrl, thumbMimeType: encoded.type };
  } catch {
    return {};
  }
}
