// Markdown to HTML: CommonMark with the GFM extensions (tables, strike-through, autolinks, task
// lists) through markdown-it, with wikilinks read as their own inline element. The HTML is not
// yet safe to show: every caller passes it through `sanitizeHtml`.

import MarkdownIt from "markdown-it";
import taskLists from "markdown-it-task-lists";
import { wikilinkAt, type Wikilink } from "./wikilinks";

/** The HTML one wikilink becomes (escape what you insert with `escapeHtml`). */
export type WikilinkHtml = (link: Wikilink) => string;

export const escapeHtml: (text: string) => string = new MarkdownIt().utils.escapeHtml;

export interface ParserOptions {
  wikilink: WikilinkHtml;
  /** Refuses line breaks inside a wikilink (the rich editor's typing rule). */
  singleLineWikilinks?: boolean;
}

/** A parser whose wikilinks become `options.wikilink(link)`. */
export function createMarkdownParser(options: ParserOptions) {
  const md = new MarkdownIt("default", { html: true, linkify: true, breaks: false });
  md.use(taskLists, { enabled: false, label: false });
  md.inline.ruler.before("link", "wikilink", (state, silent) => {
    const found = wikilinkAt(state.src, state.pos, options.singleLineWikilinks);
    if (!found || found.end > state.posMax) return false;
    if (!silent) {
      const token = state.push("wikilink", "", 0);
      token.meta = { label: found.link.label, target: found.link.target };
    }
    state.pos = found.end;
    return true;
  });
  md.renderer.rules.wikilink = (tokens, idx) =>
    options.wikilink(tokens[idx].meta as unknown as Wikilink);
  return md;
}
