// The command palette: a keyboard-first launcher over the application's commands and the live
// search suggestions. Opened and closed by its shortcut (shortcuts/KeyboardShortcuts.tsx); each
// opening starts empty with the focus in its box. Up and Down move the highlight (wrapping),
// Enter runs it, Escape or a press outside closes; running a row closes the palette first.

import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { Moon, Search, Sun } from "lucide-react";
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { useNavigate } from "react-router";
import { queries } from "../../data";
import type { SearchSuggestion } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { useFocusTrap } from "../../services/focusTrap";
import { closePalette, formatCombo, usePaletteOpen } from "../../services/shortcuts";
import { useSetting } from "../../services/settings";
import { Icon, Kbd } from "../../ui";
import { nextLayerId } from "../../ui/layers";
import { nextIndex, previousIndex } from "../model/cursor";
import { SUGGESTION_HEADERS } from "../model/kinds";
import { useDebounced } from "../model/useDebounced";
import { SuggestionRowContent } from "../parts/SuggestionRow";
import { useBindings } from "../shortcuts/useBindings";
import { darkInEffect, toggleTheme } from "../shortcuts/toggleTheme";
import { useOpenSuggestion } from "../state/useOpenSuggestion";
import type { PaletteCommand } from "./commands";
import { paletteRows, rowGroup, type PaletteRow } from "./paletteRows";
import "./palette.css";

const NO_SUGGESTIONS: SearchSuggestion[] = [];

export function CommandPalette() {
  const open = usePaletteOpen();
  return open ? <PalettePanel /> : null;
}

function CommandIcon({ command }: { command: PaletteCommand }) {
  // Follow the theme so the icon says what the command will do.
  useSetting("theme");
  const glyph = command.icon === "theme" ? (darkInEffect() ? Sun : Moon) : command.icon;
  return <Icon icon={glyph} size={16} className="sr-row__icon" />;
}

function PalettePanel() {
  const [query, setQuery] = useState("");
  const [highlight, setHighlight] = useState(0);
  const [layer] = useState(nextLayerId);
  const trap = useFocusTrap<HTMLDivElement>({ onEscape: closePalette });
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const listId = useId();
  const navigate = useNavigate();
  const { openDraft } = useEditor();
  const paletteCombo = useBindings()["command-palette"];

  const debounced = useDebounced(query);
  const { data } = useQuery({
    ...queries.cmdkSuggest<SearchSuggestion[]>(debounced, true),
    placeholderData: keepPreviousData,
  });
  const suggestions = debounced.trim() === "" ? NO_SUGGESTIONS : (data ?? NO_SUGGESTIONS);
  const rows = useMemo(() => paletteRows(query, suggestions), [query, suggestions]);

  useEffect(() => input.current?.focus(), []);
  useEffect(() => setHighlight(0), [debounced]);
  // Fewer rows than the highlight: it moves to the last.
  const shown = rows.length === 0 ? -1 : Math.min(highlight, rows.length - 1);
  useEffect(() => {
    if (shown < 0) return;
    list.current
      ?.querySelector<HTMLElement>(`#${CSS.escape(`${listId}-${shown}`)}`)
      ?.scrollIntoView({ block: "nearest" });
  }, [shown, listId]);

  const openSuggestion = useOpenSuggestion((label) =>
    navigate(`/search?q=${encodeURIComponent(label)}`),
  );

  function run(row: PaletteRow): void {
    closePalette();
    if (row.kind === "suggestion") {
      openSuggestion(row.suggestion);
      return;
    }
    const { effect } = row.command;
    if (effect.kind === "new-task") openDraft();
    else if (effect.kind === "go") navigate(effect.path);
    else toggleTheme();
  }

  function onKeyDown(event: KeyboardEvent<HTMLInputElement>): void {
    if (event.nativeEvent.isComposing) return;
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      const move = event.key === "ArrowDown" ? nextIndex : previousIndex;
      setHighlight(move(shown < 0 ? null : shown, rows.length) ?? 0);
    } else if (event.key === "Enter") {
      event.preventDefault();
      const row = rows[shown];
      if (row) run(row);
    }
  }

  return createPortal(
    <div
      className="cp-backdrop"
      data-ui-layer={layer}
      onPointerDown={(event) => {
        if (event.target === event.currentTarget) closePalette();
      }}
    >
      <div
        ref={trap}
        className="cp-dialog"
        role="dialog"
        aria-modal="true"
        aria-label="Command palette"
        tabIndex={-1}
      >
        <div className="cp-field">
          <Icon icon={Search} size={18} className="cp-field__icon" />
          <input
            ref={input}
            className="cp-input"
            role="combobox"
            aria-label="Command palette"
            aria-expanded="true"
            aria-controls={listId}
            aria-autocomplete="list"
            aria-activedescendant={shown < 0 ? undefined : `${listId}-${shown}`}
            placeholder="Jump to a list, task, or run a command…"
            autoComplete="off"
            spellCheck={false}
            value={query}
            onChange={(event) => setQuery(event.target.value)}
            onKeyDown={onKeyDown}
          />
          <Kbd>Esc</Kbd>
        </div>
        <div className="cp-rows" id={listId} role="listbox" aria-label="Results" ref={list}>
          {rows.length === 0 && (
            <div className="cp-empty" role="status">
              No matches for “{query.trim()}”
            </div>
          )}
          {rows.map((row, index) => {
            const group = rowGroup(row);
            const header =
              index === 0 || rowGroup(rows[index - 1]) !== group
                ? row.kind === "command"
                  ? "Actions"
                  : SUGGESTION_HEADERS[row.suggestion.kind]
                : null;
            const key =
              row.kind === "command"
                ? `command:${row.command.label}`
                : `${row.suggestion.kind}:${row.suggestion.id}`;
            return (
              <div key={key} role="presentation">
                {header && (
                  <div className="sr-group-header" role="presentation">
                    {header}
                  </div>
                )}
                <div
                  id={`${listId}-${index}`}
                  role="option"
                  aria-selected={index === shown}
                  className="sr-row"
                  data-active={index === shown ? "" : undefined}
                  onPointerEnter={() => setHighlight(index)}
                  onPointerDown={(event) => event.preventDefault()}
                  onClick={() => run(row)}
                >
                  {row.kind === "command" ? (
                    <>
                      <CommandIcon command={row.command} />
                      <span className="sr-row__label">{row.command.label}</span>
                      <span className="sr-row__hint">{row.command.hint}</span>
                    </>
                  ) : (
                    <SuggestionRowContent suggestion={row.suggestion} />
                  )}
                </div>
              </div>
            );
          })}
        </div>
        <div className="cp-footer" aria-hidden="true">
          <span>
            <Kbd>↑</Kbd>
            <Kbd>↓</Kbd> navigate
          </span>
          <span>
            <Kbd>↵</Kbd> open
          </span>
          <span>
            <Kbd>{formatCombo(paletteCombo)}</Kbd> toggle
          </span>
        </div>
      </div>
    </div>,
    document.body,
  );
}
