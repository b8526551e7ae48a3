import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { isTextEntry, overlayDepth, registerLayer, useEscapeLayer } from "./overlays";

const cleanups: Array<() => void> = [];
afterEach(() => {
  while (cleanups.length) cleanups.pop()!();
  document.body.innerHTML = "";
});

function layer(onEsc: () => void, node?: Element) {
  const off = registerLayer({ onEsc, getNode: node ? () => node : undefined });
  cleanups.push(off);
  return off;
}

function escape(target: Element | Document = document.activeElement ?? document.body) {
  const event = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  return event;
}

function box(html: string): HTMLElement {
  const el = document.createElement("div");
  el.innerHTML = html;
  document.body.append(el);
  return el;
}

describe("overlay stack", () => {
  it("sends one Escape to the topmost layer only (menu over editor)", () => {
    const editor = vi.fn();
    const menu = vi.fn();
    layer(editor);
    const closeMenu = layer(menu);
    const first = escape();
    expect(menu).toHaveBeenCalledTimes(1);
    expect(editor).not.toHaveBeenCalled();
    expect(first.defaultPrevented).toBe(true);
    closeMenu();
    escape();
    expect(editor).toHaveBeenCalledTimes(1);
    expect(menu).toHaveBeenCalledTimes(1);
  });

  it("stops the press so no other handler sees it", () => {
    const other = vi.fn();
    document.addEventListener("keydown", other);
    layer(() => {});
    escape();
    document.removeEventListener("keydown", other);
    expect(other).not.toHaveBeenCalled();
  });

  it("leaves Escape to a text field outside the topmost layer's region", () => {
    const editorNode = box(`<input id="inside" />`);
    const rename = box(`<input id="rename" />`);
    const editor = vi.fn();
    layer(editor, editorNode);
    (rename.querySelector("#rename") as HTMLInputElement).focus();
    const event = escape();
    expect(editor).not.toHaveBeenCalled();
    expect(event.defaultPrevented).toBe(false);

    (editorNode.querySelector("#inside") as HTMLInputElement).focus();
    escape();
    expect(editor).toHaveBeenCalledTimes(1);
  });

  it("never defers for a layer without a region", () => {
    const field = box(`<textarea></textarea>`).querySelector("textarea")!;
    const onEsc = vi.fn();
    layer(onEsc);
    field.focus();
    escape();
    expect(onEsc).toHaveBeenCalledTimes(1);
  });

  it("ignores a press already handled, and does nothing with an empty stack", () => {
    const onEsc = vi.fn();
    const handled = new KeyboardEvent("keydown", { key: "Escape", cancelable: true });
    handled.preventDefault();
    expect(escape().defaultPrevented).toBe(false);
    layer(onEsc);
    window.dispatchEvent(handled);
    expect(onEsc).not.toHaveBeenCalled();
  });

  it("unregisters the most recent occurrence of a layer", () => {
    const a = { onEsc: vi.fn() };
    const b = { onEsc: vi.fn() };
    cleanups.push(registerLayer(a), registerLayer(b));
    const secondA = registerLayer(a);
    secondA();
    secondA(); // a second call does nothing
    escape();
    expect(b.onEsc).toHaveBeenCalledTimes(1);
    expect(a.onEsc).not.toHaveBeenCalled();
  });

  it.each([
    ["<input>", true],
    ["<input type='search'>", true],
    ["<input type='checkbox'>", false],
    ["<button>b</button>", false],
    ["<select><option>1</option></select>", true],
    ["<textarea></textarea>", true],
    ["<div contenteditable='true'>x</div>", true],
    ["<div>x</div>", false],
  ])("treats %s as text entry: %s", (html, expected) => {
    const el = box(html).firstElementChild!;
    // jsdom does not compute isContentEditable; mirror the attribute for the check.
    if (el.getAttribute("contenteditable") === "true") {
      Object.defineProperty(el, "isContentEditable", { value: true });
    }
    expect(isTextEntry(el)).toBe(expected);
  });
});

describe("useEscapeLayer", () => {
  function Panel({ name, onEsc }: { name: string; onEsc: (name: string) => void }) {
    useEscapeLayer(() => onEsc(name));
    return <div>{name}</div>;
  }

  function Harness({ onEsc }: { onEsc: (name: string) => void }) {
    const [menuOpen, setMenuOpen] = useState(false);
    const [enabled, setEnabled] = useState(true);
    useEscapeLayer(() => onEsc("editor"), undefined, enabled);
    return (
      <div>
        <button onClick={() => setMenuOpen((v) => !v)}>toggle menu</button>
        <button onClick={() => setEnabled((v) => !v)}>toggle editor</button>
        {menuOpen && <Panel name="menu" onEsc={onEsc} />}
      </div>
    );
  }

  it("registers while mounted and enabled, topmost first", () => {
    const onEsc = vi.fn();
    const before = overlayDepth();
    const { unmount } = render(<Harness onEsc={onEsc} />);
    fireEvent.click(screen.getByText("toggle menu"));
    expect(overlayDepth()).toBe(before + 2);
    escape(document.body);
    expect(onEsc).toHaveBeenLastCalledWith("menu");
    fireEvent.click(screen.getByText("toggle menu"));
    escape(document.body);
    expect(onEsc).toHaveBeenLastCalledWith("editor");
    fireEvent.click(screen.getByText("toggle editor"));
    expect(overlayDepth()).toBe(before);
    unmount();
    expect(overlayDepth()).toBe(before);
  });
});
