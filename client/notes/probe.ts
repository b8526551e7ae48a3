// For end-to-end runs and benchmarks only: `window.__tuvoNotes`, when the page set
// `window.__TUVO_TEST_HOOK__` before the interface loaded. It offers the interface's ZIP reader
// (to read an export back), the Markdown renderer on a given element, and when the first note of
// the vault was drawn.

import { createElement } from "react";
import { createRoot } from "react-dom/client";
import { readZip, type UnzippedFile } from "../services/zip/readZip";
import { Markdown } from "../viewKit/markdown/Markdown";

interface NotesProbe {
  readZip(bytes: Uint8Array): UnzippedFile[];
  /** Draws `text` with the `Markdown` renderer into `element` (a task description's preview). */
  mountMarkdown(element: HTMLElement, text: string): void;
  /** performance.now() when a note pane first showed its note, per page load. */
  firstNoteShownAt: number | null;
}

declare global {
  interface Window {
    __tuvoNotes?: NotesProbe;
  }
}

const enabled = typeof window !== "undefined" && window.__TUVO_TEST_HOOK__ === true;

if (enabled) {
  window.__tuvoNotes = {
    readZip,
    mountMarkdown: (element, text) => createRoot(element).render(createElement(Markdown, { text })),
    firstNoteShownAt: null,
  };
}

export function noteShown(): void {
  if (enabled && window.__tuvoNotes && window.__tuvoNotes.firstNoteShownAt === null) {
    window.__tuvoNotes.firstNoteShownAt = performance.now();
  }
}
