// The renderer's Markdown to safe HTML: a resolved wikilink becomes a chip button carrying the
// id it opens, a broken one a dimmed chip; images load lazily, and an attachment address of the
// service is made absolute against the service origin.

import { resourceUrl } from "../../protocol";
import { createMarkdownParser, escapeHtml } from "./markdownParser";
import { sanitizeHtml } from "./sanitizeHtml";
import { resolveWikilink, type LinkTarget } from "./wikilinks";

export const BROKEN_TASK_LINK = "No task with this title yet";

/** The label a wikilink shows: trimmed, without brackets. */
export function wikilinkLabel(label: string): string {
  return label.replace(/[[\]]/g, "").trim();
}

export function renderMarkdown(
  text: string,
  targets: readonly LinkTarget[],
  brokenTitle = BROKEN_TASK_LINK,
): string {
  const md = createMarkdownParser({
    wikilink: (link) => {
      const label = escapeHtml(wikilinkLabel(link.label));
      const id = resolveWikilink(link, targets);
      if (id === null) {
        return `<span class="md-wikilink md-wikilink--broken" title="${escapeHtml(brokenTitle)}">${label}</span>`;
      }
      return `<button type="button" class="md-wikilink" data-wikilink-id="${escapeHtml(id)}">${label}</button>`;
    },
  });
  md.renderer.rules.image = (tokens, idx, options, _env, self) => {
    const token = tokens[idx];
    const src = String(token.attrGet("src") ?? "");
    token.attrSet("src", src.startsWith("/api/attachments/") ? resourceUrl(src) : src);
    token.attrSet("loading", "lazy");
    token.attrSet("alt", self.renderInlineAsText(token.children ?? [], options, {}));
    return self.renderToken(tokens, idx, options);
  };
  return sanitizeHtml(md.render(text));
}
