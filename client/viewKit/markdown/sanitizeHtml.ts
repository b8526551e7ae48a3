// The one gate between Markdown HTML and the page: DOMPurify with the HTML profile. Scripts,
// styles, frames, forms and event-handler attributes go; link addresses other than web, mail and
// in-page ones go (so "javascript:" and "data:" links are inert); images keep data and blob
// addresses. Every link that leaves the page opens in a new window without an opener.

import DOMPurify from "dompurify";

const purifier = DOMPurify(window);

purifier.addHook("afterSanitizeAttributes", (node) => {
  if (node.tagName === "A" && node.hasAttribute("href")) {
    node.setAttribute("target", "_blank");
    node.setAttribute("rel", "noopener noreferrer");
  }
});

// Images may show blob addresses (files picked on this device); links may not.
purifier.addHook("uponSanitizeAttribute", (node, data) => {
  if (node.tagName === "IMG" && data.attrName === "src" && data.attrValue.startsWith("blob:")) {
    data.forceKeepAttr = true;
  }
});

const OPTIONS = {
  USE_PROFILES: { html: true },
  FORBID_TAGS: ["style", "form", "iframe", "object", "embed", "textarea", "select"],
  ALLOWED_URI_REGEXP: /^(?:https?:|mailto:|tel:|#|\/(?!\/)|[^a-z]|[a-z+.-]+(?:[^a-z+.\-:]|$))/i,
  ADD_ATTR: ["target"],
};

/** `html` with everything that could run or leave unsafely removed. */
export function sanitizeHtml(html: string): string {
  return purifier.sanitize(html, OPTIONS) as unknown as string;
}
