// The rich editor's round trip. Loading: Markdown → HTML (wikilinks as inline elements carrying
// label and target, task-list items marked as the editor reads them) → sanitised → the editor's
// parser, which keeps only what maps onto the document model. Saving: the document → Markdown,
// with chips written as "[[label|target]]" and any wikilink the writer escaped put back.

import { MarkdownSerializer, type MarkdownSerializerState } from "prosemirror-markdown";
import type { Mark, Node as PMNode } from "@tiptap/pm/model";
import { createMarkdownParser, escapeHtml } from "../../viewKit/markdown/markdownParser";
import { sanitizeHtml } from "../../viewKit/markdown/sanitizeHtml";
import { wikilinkText } from "../../viewKit/markdown/wikilinks";

const loader = createMarkdownParser({
  singleLineWikilinks: false,
  wikilink: (link) =>
    `<span data-wikilink="" data-label="${escapeHtml(link.label)}"` +
    (link.target ? ` data-target="${escapeHtml(link.target)}"` : "") +
    `>${escapeHtml(link.label)}</span>`,
});

/** Task-list items as the editor's task list reads them (a data attribute, not a check box). */
function markTaskLists(html: string): string {
  if (!html.includes("task-list-item")) return html;
  const template = document.createElement("template");
  template.innerHTML = html;
  for (const item of template.content.querySelectorAll("li.task-list-item")) {
    const box = item.querySelector("input.task-list-item-checkbox");
    item.setAttribute("data-type", "taskItem");
    item.setAttribute("data-checked", box?.hasAttribute("checked") ? "true" : "false");
    box?.remove();
    item.parentElement?.setAttribute("data-type", "taskList");
  }
  return template.innerHTML;
}

/** The HTML the editor loads for `markdown`. */
export function markdownToEditorHtml(markdown: string): string {
  return sanitizeHtml(markTaskLists(loader.render(markdown)));
}

function renderItems(state: MarkdownSerializerState, node: PMNode, marker: (i: number) => string) {
  state.renderList(node, "  ", marker);
}

const serializer = new MarkdownSerializer(
  {
    doc: (state, node) => state.renderContent(node),
    paragraph: (state, node) => {
      state.renderInline(node);
      state.closeBlock(node);
    },
    text: (state, node) => state.text(node.text ?? ""),
    heading: (state, node) => {
      state.write(`${state.repeat("#", node.attrs.level as number)} `);
      state.renderInline(node, false);
      state.closeBlock(node);
    },
    blockquote: (state, node) => state.wrapBlock("> ", null, node, () => state.renderContent(node)),
    codeBlock: (state, node) => {
      const runs = node.textContent.match(/`{3,}/gm);
      const fence = runs ? `${runs.sort().slice(-1)[0]}\`` : "```";
      state.write(`${fence}${(node.attrs.language as string | null) ?? ""}\n`);
      state.text(node.textContent, false);
      state.ensureNewLine();
      state.write(fence);
      state.closeBlock(node);
    },
    horizontalRule: (state, node) => {
      state.write("---");
      state.closeBlock(node);
    },
    bulletList: (state, node) => renderItems(state, node, () => "- "),
    orderedList: (state, node) => {
      const start = (node.attrs.start as number | null) ?? 1;
      const width = String(start + node.childCount - 1).length;
      state.renderList(node, state.repeat(" ", width + 2), (i) => {
        const n = String(start + i);
        return `${state.repeat(" ", width - n.length)}${n}. `;
      });
    },
    listItem: (state, node) => state.renderContent(node),
    taskList: (state, node) =>
      renderItems(state, node, (i) => (node.child(i).attrs.checked ? "- [x] " : "- [ ] ")),
    taskItem: (state, node) => state.renderContent(node),
    image: (state, node) => {
      const alt = state.esc((node.attrs.alt as string | null) ?? "");
      const src = ((node.attrs.src as string | null) ?? "").replace(/[()]/g, "\\$&");
      const title = node.attrs.title
        ? ` "${(node.attrs.title as string).replace(/"/g, '\\"')}"`
        : "";
      state.write(`![${alt}](${src}${title})`);
    },
    hardBreak: (state, node, parent, index) => {
      for (let i = index + 1; i < parent.childCount; i++) {
        if (parent.child(i).type !== node.type) {
          state.write("\\\n");
          return;
        }
      }
    },
    wikilink: (state, node) =>
      state.write(
        wikilinkText({
          label: node.attrs.label as string,
          target: (node.attrs.target as string | null) ?? "",
        }),
      ),
  },
  {
    italic: { open: "*", close: "*", mixable: true, expelEnclosingWhitespace: true },
    bold: { open: "**", close: "**", mixable: true, expelEnclosingWhitespace: true },
    strike: { open: "~~", close: "~~", mixable: true, expelEnclosingWhitespace: true },
    code: {
      open: (_state, _mark, parent, index) => backticks(parent.child(index).text ?? "", true),
      close: (_state, _mark, parent, index) => backticks(parent.child(index - 1).text ?? "", false),
      escape: false,
    },
    link: {
      open: "[",
      close: (_state, mark: Mark) => {
        const href = (mark.attrs.href as string).replace(/[()"]/g, "\\$&");
        const title = mark.attrs.title
          ? ` "${(mark.attrs.title as string).replace(/"/g, '\\"')}"`
          : "";
        return `](${href}${title})`;
      },
      mixable: true,
    },
  },
  { strict: false },
);

function backticks(text: string, opening: boolean): string {
  const longest = Math.max(0, ...(text.match(/`+/g) ?? []).map((run) => run.length));
  const fence = "`".repeat(longest + 1);
  return longest > 0 ? (opening ? `${fence} ` : ` ${fence}`) : fence;
}

/** A wikilink still typed as text comes out of the writer escaped: "\[\[x\]\]" → "[[x]]". */
function unescapeWikilinks(markdown: string): string {
  return markdown.replace(
    /\\\[\\\[([^\n]*?)\\\]\\\]/g,
    (_all, inner: string) => `[[${inner.replace(/\\([\\`*_~[\]|#+\-.!<>])/g, "$1")}]]`,
  );
}

/** The document as Markdown. */
export function editorDocToMarkdown(doc: PMNode): string {
  return unescapeWikilinks(serializer.serialize(doc, { tightLists: true }));
}
