// `RichNoteEditor`: the body of a note. A what-you-see-is-what-you-get surface (TipTap) where
// Markdown shortcuts format as they are typed and whose value is always plain Markdown; a switch
// to the raw source; a formatting bubble over a selection; an outline rail of the headings; and
// wikilinks to other notes as chips. It never saves: it reports the Markdown after every change.

import { createDocument, type Editor } from "@tiptap/core";
import { TaskItem, TaskList } from "@tiptap/extension-list";
import Image from "@tiptap/extension-image";
import { Placeholder } from "@tiptap/extensions";
import { EditorContent, useEditor, useEditorState } from "@tiptap/react";
import { BubbleMenu } from "@tiptap/react/menus";
import StarterKit from "@tiptap/starter-kit";
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { resourceUrl } from "../../protocol";
import { resolveWikilink, type LinkTarget } from "../../viewKit/markdown/wikilinks";
import { editorDocToMarkdown, markdownToEditorHtml } from "./markdownBridge";
import { activeHeading, caretScrollDelta, type OutlineEntry } from "./outline";
import { refreshWikilinkChips, Wikilink } from "./wikilinkNode";
import "../../viewKit/markdown/markdown.css";
import "./richNoteEditor.css";

export const DEFAULT_PLACEHOLDER =
  "Start writing… Markdown shortcuts like # , - and **bold** work as you type.";
export const SOURCE_PLACEHOLDER = "Write in Markdown. Link to another note with [[Note title]].";

/** Marks a transaction that loads outside text: not the person's change, never reported. */
const EXTERNAL = "tuvoExternal";

export interface RichNoteEditorProps {
  /** The Markdown the editor starts with (read once). */
  initialMarkdown: string;
  /** The notes wikilinks may open. */
  targets: readonly LinkTarget[];
  onOpenNote: (noteId: string) => void;
  /** False: read-only. */
  editable: boolean;
  /** A body that arrived from elsewhere; loaded whenever `externalVersion` changes. */
  externalBody: string;
  externalVersion: number;
  /** The Markdown after every change the person makes. */
  onChange: (markdown: string) => void;
  placeholder?: string;
}

/** Replaces the document by `markdown` with the smallest change, so the caret keeps its place. */
function loadMarkdown(editor: Editor, markdown: string): void {
  const next = createDocument(markdownToEditorHtml(markdown), editor.schema);
  const { doc } = editor.state;
  const start = doc.content.findDiffStart(next.content);
  if (start === null) return;
  const end = doc.content.findDiffEnd(next.content);
  if (!end) return;
  let { a, b } = end;
  const overlap = start - Math.min(a, b);
  if (overlap > 0) {
    a += overlap;
    b += overlap;
  }
  const tr = editor.state.tr
    .replace(start, a, next.slice(start, b))
    .setMeta(EXTERNAL, true)
    .setMeta("addToHistory", false);
  editor.view.dispatch(tr);
}

function outlineOf(editor: Editor): OutlineEntry[] {
  const out: OutlineEntry[] = [];
  editor.state.doc.forEach((node, pos) => {
    if (node.type.name === "heading") {
      out.push({ pos, level: node.attrs.level as number, text: node.textContent });
    }
  });
  return out;
}

const sameOutline = (a: OutlineEntry[], b: OutlineEntry[]) =>
  a.length === b.length &&
  a.every((e, i) => e.pos === b[i].pos && e.level === b[i].level && e.text === b[i].text);

export function RichNoteEditor({
  initialMarkdown,
  targets,
  onOpenNote,
  editable,
  externalBody,
  externalVersion,
  onChange,
  placeholder = DEFAULT_PLACEHOLDER,
}: RichNoteEditorProps) {
  const targetsRef = useRef(targets);
  const openRef = useRef(onOpenNote);
  const changeRef = useRef(onChange);
  useLayoutEffect(() => {
    targetsRef.current = targets;
    openRef.current = onOpenNote;
    changeRef.current = onChange;
  });
  const scrollRef = useRef<HTMLDivElement>(null);
  const [source, setSource] = useState<string | null>(null);
  const [outline, setOutline] = useState<OutlineEntry[]>([]);
  const [active, setActive] = useState(-1);

  const resolve = useCallback(
    (label: string, target: string) => resolveWikilink({ label, target }, targetsRef.current),
    [],
  );

  const editor = useEditor({
    immediatelyRender: true,
    shouldRerenderOnTransaction: false,
    editable,
    extensions: [
      StarterKit.configure({
        heading: { levels: [1, 2, 3] },
        underline: false,
        link: {
          openOnClick: true,
          autolink: true,
          HTMLAttributes: { target: "_blank", rel: "noopener noreferrer" },
        },
      }),
      TaskList,
      TaskItem.configure({ nested: true }),
      Image.extend({
        renderHTML({ HTMLAttributes }) {
          const src = typeof HTMLAttributes.src === "string" ? HTMLAttributes.src : "";
          return ["img", { ...HTMLAttributes, src: resourceUrl(src), loading: "lazy" }];
        },
      }).configure({ inline: true, allowBase64: true }),
      Placeholder.configure({ placeholder }),
      Wikilink.configure({ resolve, open: (id) => openRef.current(id) }),
    ],
    content: markdownToEditorHtml(initialMarkdown),
    editorProps: {
      attributes: { class: "md-body rne-surface", "aria-label": "Note body" },
      handlePaste: (_view, event) => {
        const data = event.clipboardData;
        if (!data || data.files.length > 0 || data.getData("text/html")) return false;
        const text = data.getData("text/plain");
        if (!text || !editorRef.current || editorRef.current.isActive("codeBlock")) return false;
        editorRef.current.commands.insertContent(markdownToEditorHtml(text));
        return true;
      },
    },
    onUpdate: ({ editor: e, transaction }) => {
      if (!transaction.getMeta(EXTERNAL)) changeRef.current(editorDocToMarkdown(e.state.doc));
      const next = outlineOf(e);
      setOutline((prev) => (sameOutline(prev, next) ? prev : next));
    },
  });
  const editorRef = useRef<Editor | null>(editor);
  editorRef.current = editor;

  useEffect(() => {
    editor.setEditable(editable, false);
  }, [editor, editable]);

  // Chips follow the latest targets.
  useEffect(() => {
    refreshWikilinkChips(editor.view.dom, resolve);
  }, [editor, resolve, targets]);

  // The first outline, once the document is there.
  useEffect(() => setOutline(outlineOf(editor)), [editor]);

  // A body from elsewhere replaces the document; the source text follows it.
  const seenVersion = useRef(externalVersion);
  useEffect(() => {
    if (seenVersion.current === externalVersion) return;
    seenVersion.current = externalVersion;
    loadMarkdown(editor, externalBody);
    setSource((text) => (text === null ? null : externalBody));
  }, [editor, externalBody, externalVersion]);

  // The outline's active entry: on scroll, resize and document change.
  const recomputeActive = useCallback(() => {
    const area = scrollRef.current;
    if (!area || outline.length < 2) return;
    const top = area.getBoundingClientRect().top;
    const tops = outline.map((entry) => {
      const dom = editor.view.nodeDOM(entry.pos);
      return dom instanceof HTMLElement ? dom.getBoundingClientRect().top - top : Infinity;
    });
    setActive(
      activeHeading(tops, {
        top: area.scrollTop,
        height: area.scrollHeight,
        clientHeight: area.clientHeight,
      }),
    );
  }, [editor, outline]);
  useEffect(() => {
    recomputeActive();
    const area = scrollRef.current;
    area?.addEventListener("scroll", recomputeActive, { passive: true });
    window.addEventListener("resize", recomputeActive);
    return () => {
      area?.removeEventListener("scroll", recomputeActive);
      window.removeEventListener("resize", recomputeActive);
    };
  }, [recomputeActive]);

  // Caret follow: keep the caret 28 px inside the visible part of the scrolling area.
  useEffect(() => {
    const follow = () => {
      const area = scrollRef.current;
      if (!area || !editor.isFocused) return;
      const caret = editor.view.coordsAtPos(editor.state.selection.head);
      const box = area.getBoundingClientRect();
      const viewport = window.visualViewport;
      const visible = {
        top: Math.max(box.top, viewport ? viewport.offsetTop : 0),
        bottom: Math.min(
          box.bottom,
          viewport ? viewport.offsetTop + viewport.height : window.innerHeight,
        ),
      };
      const delta = caretScrollDelta(caret, visible);
      if (delta !== 0) area.scrollTop += delta;
    };
    editor.on("selectionUpdate", follow);
    editor.on("update", follow);
    window.visualViewport?.addEventListener("resize", follow);
    return () => {
      editor.off("selectionUpdate", follow);
      editor.off("update", follow);
      window.visualViewport?.removeEventListener("resize", follow);
    };
  }, [editor]);

  const enterSource = () => setSource(editorDocToMarkdown(editor.state.doc));
  const leaveSource = () => {
    if (source !== null) loadMarkdown(editor, source);
    setSource(null);
  };

  const scrollToHeading = (entry: OutlineEntry) => {
    const dom = editor.view.nodeDOM(entry.pos);
    const area = scrollRef.current;
    if (!(dom instanceof HTMLElement) || !area) return;
    const reduce = window.matchMedia?.("(prefers-reduced-motion: reduce)").matches;
    area.scrollTo({
      top: area.scrollTop + dom.getBoundingClientRect().top - area.getBoundingClientRect().top,
      behavior: reduce ? "auto" : "smooth",
    });
  };

  return (
    <div className="rne">
      <div className="rne-bar">
        {source === null ? (
          <button
            type="button"
            className="rne-switch"
            title="Edit raw Markdown"
            onClick={enterSource}
          >
            Markdown
          </button>
        ) : (
          <button
            type="button"
            className="rne-switch"
            title="Back to the rich editor"
            onClick={leaveSource}
          >
            Rich
          </button>
        )}
      </div>
      <div className="rne-scroll" ref={scrollRef}>
        <div className="rne-column">
          <div hidden={source !== null}>
            <EditorContent editor={editor} />
          </div>
          {source !== null && (
            <textarea
              className="rne-source"
              aria-label="Markdown source"
              placeholder={SOURCE_PLACEHOLDER}
              value={source}
              readOnly={!editable}
              onChange={(event) => {
                setSource(event.target.value);
                changeRef.current(event.target.value);
              }}
            />
          )}
        </div>
        {source === null && outline.length > 1 && (
          <nav className="rne-outline" aria-label="On this page">
            <div className="rne-outline-title">On this page</div>
            {outline.map((entry, i) => (
              <button
                key={entry.pos}
                type="button"
                className={`rne-outline-entry rne-outline-entry--h${entry.level}`}
                aria-current={i === active ? "location" : undefined}
                onClick={() => scrollToHeading(entry)}
              >
                {entry.text || "Untitled"}
              </button>
            ))}
          </nav>
        )}
      </div>
      {editable && source === null && <FormattingBubble editor={editor} />}
    </div>
  );
}

const TOOLS = [
  {
    name: "Bold",
    text: "B",
    active: "bold",
    run: (e: Editor) => e.chain().focus().toggleBold().run(),
  },
  {
    name: "Italic",
    text: "I",
    active: "italic",
    run: (e: Editor) => e.chain().focus().toggleItalic().run(),
  },
  {
    name: "Heading 1",
    text: "H1",
    active: ["heading", { level: 1 }],
    run: (e: Editor) => e.chain().focus().toggleHeading({ level: 1 }).run(),
  },
  {
    name: "Heading 2",
    text: "H2",
    active: ["heading", { level: 2 }],
    run: (e: Editor) => e.chain().focus().toggleHeading({ level: 2 }).run(),
  },
  {
    name: "Bullet list",
    text: "•",
    active: "bulletList",
    run: (e: Editor) => e.chain().focus().toggleBulletList().run(),
  },
  {
    name: "Numbered list",
    text: "1.",
    active: "orderedList",
    run: (e: Editor) => e.chain().focus().toggleOrderedList().run(),
  },
  {
    name: "Quote",
    text: "❝",
    active: "blockquote",
    run: (e: Editor) => e.chain().focus().toggleBlockquote().run(),
  },
  {
    name: "Code block",
    text: "</>",
    active: "codeBlock",
    run: (e: Editor) => e.chain().focus().toggleCodeBlock().run(),
  },
] as const;

function isActive(editor: Editor, active: (typeof TOOLS)[number]["active"]): boolean {
  return typeof active === "string"
    ? editor.isActive(active)
    : editor.isActive(active[0], active[1]);
}

function FormattingBubble({ editor }: { editor: Editor }) {
  const pressed = useEditorState({
    editor,
    selector: ({ editor: e }) => TOOLS.map((tool) => isActive(e, tool.active)),
    equalityFn: (a, b) => b !== null && a.every((v, i) => v === b[i]),
  });
  return (
    <BubbleMenu
      editor={editor}
      className="rne-bubble"
      shouldShow={({ editor: e, state }) => e.isEditable && !state.selection.empty}
      options={{ placement: "top" }}
    >
      {TOOLS.map((tool, i) => (
        <button
          key={tool.name}
          type="button"
          className="rne-tool"
          aria-label={tool.name}
          title={tool.name}
          aria-pressed={pressed[i]}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => tool.run(editor)}
        >
          {tool.text}
        </button>
      ))}
    </BubbleMenu>
  );
}
