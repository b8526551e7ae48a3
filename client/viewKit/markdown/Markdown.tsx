// `Markdown`: draws Markdown text (CommonMark with the GFM extensions) with task wikilinks. The
// HTML passes the sanitiser before it reaches the page. A resolved wikilink is a chip that opens
// its task; other links open outside the application.

import { useMemo, type MouseEvent } from "react";
import { renderMarkdown } from "./renderMarkdown";
import type { LinkTarget } from "./wikilinks";
import "./markdown.css";

export interface MarkdownProps {
  /** The Markdown to draw. */
  text: string;
  /** What wikilinks resolve against (a task's outgoing links). */
  targets?: readonly LinkTarget[];
  /** Opens the task a resolved wikilink names. */
  onOpenTask?: (taskId: string) => void;
  className?: string;
}

const NO_TARGETS: readonly LinkTarget[] = [];

export function Markdown({ text, targets = NO_TARGETS, onOpenTask, className }: MarkdownProps) {
  const html = useMemo(() => renderMarkdown(text, targets), [text, targets]);
  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    const chip = (event.target as Element).closest<HTMLElement>("[data-wikilink-id]");
    if (!chip) return;
    event.preventDefault();
    onOpenTask?.(chip.dataset.wikilinkId ?? "");
  };
  return (
    <div
      className={className ? `md-body ${className}` : "md-body"}
      onClick={onClick}
      dangerouslySetInnerHTML={{ __html: html }}
    />
  );
}
