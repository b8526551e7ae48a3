// The rich editor's round trip: Markdown loaded into the editor and written back out.
import { Editor } from "@tiptap/core";
import { TaskItem, TaskList } from "@tiptap/extension-list";
import Image from "@tiptap/extension-image";
import StarterKit from "@tiptap/starter-kit";
import { afterEach, describe, expect, it } from "vitest";
import { editorDocToMarkdown, markdownToEditorHtml } from "./markdownBridge";
import { Wikilink } from "./wikilinkNode";

let editor: Editor | null = null;
afterEach(() => editor?.destroy());

function roundTrip(markdown: string): string {
  editor = new Editor({
    extensions: [
      StarterKit.configure({ heading: { levels: [1, 2, 3] }, underline: false }),
      TaskList,
      TaskItem.configure({ nested: true }),
      Image.configure({ inline: true, allowBase64: true }),
      Wikilink,
    ],
    content: markdownToEditorHtml(markdown),
  });
  return editorDocToMarkdown(editor.state.doc);
}

describe("the rich editor's Markdown", () => {
  it.each([
    "# Heading\n\n## Second\n\n### Third",
    "Some **bold**, *italic*, ~~struck~~ and `code` text",
    "- one\n- two\n  - nested",
    "1. first\n2. second",
    "- [ ] open\n- [x] done",
    "> quoted line\n>\n> and another",
    "```ts\nconst x = 1;\n```",
    "before\n\n---\n\nafter",
    "A [link](https://example.com) and ![pic](/api/attachments/a1)",
    "See [[Plan]] and [[Buy milk|t9]]",
  ])("keeps %j", (markdown) => {
    expect(roundTrip(markdown)).toBe(markdown);
  });

  it("writes a wikilink still typed as text without backslashes", () => {
    editor = new Editor({ extensions: [StarterKit, Wikilink], content: "" });
    editor.commands.insertContent({ type: "text", text: "see [[my_note]] later" });
    expect(editorDocToMarkdown(editor.state.doc)).toBe("see [[my_note]] later");
  });

  it("keeps only what maps onto the document from raw HTML, and runs nothing", () => {
    const markdown =
      'Hi <script>alert(1)</script><b onclick="x()">there</b>\n\n<img src=x onerror="alert(1)">';
    const html = markdownToEditorHtml(markdown);
    expect(html).not.toMatch(/script|onclick|onerror/);
    expect(roundTrip(markdown)).toBe("Hi **there**\n\n![](x)");
  });
});
