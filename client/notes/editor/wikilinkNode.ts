// The wikilink chip: an inline, indivisible element showing its label. Typing "[[Title]]" or
// "[[Title|id]]" turns the bracketed text into a chip when the closing "]]" is typed. A chip that
// resolves against the link targets opens its note when the mouse is pressed on it; a broken one
// is dimmed. Resolution reads the latest targets through `resolve`, so the editor is never
// recreated for new targets (call `refreshWikilinkChips` after they change).

import { InputRule, Node, mergeAttributes } from "@tiptap/core";
import { wikilinkText } from "../../viewKit/markdown/wikilinks";

export const OPEN_NOTE = "Open note";
export const BROKEN_NOTE_LINK = "No note with this title yet";

export interface WikilinkOptions {
  /** The note id the link resolves to, or null when broken. */
  resolve: (label: string, target: string) => string | null;
  open: (noteId: string) => void;
}

/** "[[label]]" or "[[label|target]]" just typed, on one line. */
export const WIKILINK_TYPED = /\[\[([^[\]|\n]+?)(?:\|([^[\]\n]+?))?\]\]$/;

function paint(chip: HTMLElement, resolve: WikilinkOptions["resolve"]): void {
  const id = resolve(chip.dataset.label ?? "", chip.dataset.target ?? "");
  chip.classList.toggle("md-wikilink--broken", id === null);
  chip.title = id === null ? BROKEN_NOTE_LINK : OPEN_NOTE;
  if (id === null) delete chip.dataset.noteId;
  else chip.dataset.noteId = id;
}

/** Re-resolves every chip under `root` (after the link targets changed). */
export function refreshWikilinkChips(root: HTMLElement, resolve: WikilinkOptions["resolve"]) {
  for (const chip of root.querySelectorAll<HTMLElement>("span.md-wikilink[data-label]")) {
    paint(chip, resolve);
  }
}

export const Wikilink = Node.create<WikilinkOptions>({
  name: "wikilink",
  group: "inline",
  inline: true,
  atom: true,
  selectable: true,

  addOptions() {
    return { resolve: () => null, open: () => {} };
  },

  addAttributes() {
    return {
      label: {
        default: "",
        parseHTML: (el) => el.getAttribute("data-label") ?? el.textContent ?? "",
        renderHTML: (attrs) => ({ "data-label": attrs.label as string }),
      },
      target: {
        default: null,
        parseHTML: (el) => el.getAttribute("data-target"),
        renderHTML: (attrs) => (attrs.target ? { "data-target": attrs.target as string } : {}),
      },
    };
  },

  parseHTML() {
    return [{ tag: "span[data-wikilink]" }];
  },

  renderHTML({ node, HTMLAttributes }) {
    return ["span", mergeAttributes({ "data-wikilink": "" }, HTMLAttributes), node.attrs.label];
  },

  renderText({ node }) {
    return wikilinkText({
      label: node.attrs.label as string,
      target: (node.attrs.target as string | null) ?? "",
    });
  },

  addNodeView() {
    return ({ node }) => {
      const chip = document.createElement("span");
      chip.className = "md-wikilink";
      chip.contentEditable = "false";
      chip.dataset.label = node.attrs.label as string;
      if (node.attrs.target) chip.dataset.target = node.attrs.target as string;
      chip.textContent = node.attrs.label as string;
      paint(chip, this.options.resolve);
      chip.addEventListener("mousedown", (event) => {
        const id = chip.dataset.noteId;
        if (!id) return;
        event.preventDefault();
        this.options.open(id);
      });
      return { dom: chip, ignoreMutation: () => true };
    };
  },

  addInputRules() {
    return [
      new InputRule({
        find: WIKILINK_TYPED,
        handler: ({ state, range, match }) => {
          const label = (match[1] ?? "").trim();
          if (label === "") return null;
          const target = (match[2] ?? "").trim() || null;
          state.tr.replaceWith(range.from, range.to, this.type.create({ label, target }));
        },
      }),
    ];
  },
});
