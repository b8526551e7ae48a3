import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { Pencil, Trash2 } from "lucide-react";
import { Button } from "./Button";
import { Checkbox } from "./Checkbox";
import { Dialog } from "./Dialog";
import { Field } from "./Field";
import { IconButton } from "./IconButton";
import { Menu, type MenuEntry } from "./Menu";
import { SegmentedControl } from "./SegmentedControl";
import { Switch } from "./Switch";

function ListMenu({ onSelect }: { onSelect: (what: string) => void }) {
  const items: MenuEntry[] = [
    { heading: "List" },
    { label: "Rename", icon: Pencil, onSelect: () => onSelect("rename") },
    { label: "Duplicate", onSelect: () => onSelect("duplicate"), disabled: true },
    { label: "Archive", onSelect: () => onSelect("archive") },
    { separator: true },
    { label: "Delete", icon: Trash2, danger: true, onSelect: () => onSelect("delete") },
  ];
  return (
    <Menu
      label="List actions"
      items={items}
      trigger={(props) => <Button {...props}>Actions</Button>}
    />
  );
}

const key = (k: string) => fireEvent.keyDown(document.activeElement!, { key: k });

describe("Menu", () => {
  it("opens from its button, moves with the keyboard skipping disabled items, and chooses", () => {
    const onSelect = vi.fn();
    render(<ListMenu onSelect={onSelect} />);
    const trigger = screen.getByRole("button", { name: "Actions" });
    expect(trigger).toHaveAttribute("aria-haspopup", "menu");
    fireEvent.click(trigger);
    expect(trigger).toHaveAttribute("aria-expanded", "true");
    expect(screen.getByRole("menu", { name: "List actions" })).toBeInTheDocument();
    expect(screen.getByRole("menuitem", { name: "Rename" })).toHaveFocus();
    key("ArrowDown");
    expect(screen.getByRole("menuitem", { name: "Archive" })).toHaveFocus();
    key("ArrowDown");
    key("ArrowDown");
    expect(screen.getByRole("menuitem", { name: "Rename" })).toHaveFocus();
    key("End");
    expect(screen.getByRole("menuitem", { name: "Delete" })).toHaveFocus();
    key("a");
    expect(screen.getByRole("menuitem", { name: "Archive" })).toHaveFocus();
    fireEvent.click(document.activeElement!);
    expect(onSelect).toHaveBeenCalledWith("archive");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(trigger).toHaveFocus();
  });

  it("opens on ArrowUp at the last item and closes on Escape with focus back on the button", () => {
    render(<ListMenu onSelect={() => {}} />);
    const trigger = screen.getByRole("button", { name: "Actions" });
    trigger.focus();
    key("ArrowUp");
    expect(screen.getByRole("menuitem", { name: "Delete" })).toHaveFocus();
    key("Escape");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(trigger).toHaveFocus();
  });

  it("ignores a disabled item and closes on an outside press", () => {
    const onSelect = vi.fn();
    render(
      <>
        <ListMenu onSelect={onSelect} />
        <p>elsewhere</p>
      </>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Actions" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Duplicate" }));
    expect(onSelect).not.toHaveBeenCalled();
    fireEvent.pointerDown(screen.getByText("elsewhere"));
    expect(screen.queryByRole("menu")).toBeNull();
  });
});

describe("Dialog with a menu inside", () => {
  function Editor({ onClose }: { onClose: () => void }) {
    return (
      <Dialog open onClose={onClose} title="Edit task">
        <ListMenu onSelect={() => {}} />
      </Dialog>
    );
  }

  it("closes the menu on the first Escape and the dialog on the second", () => {
    const onClose = vi.fn();
    render(<Editor onClose={onClose} />);
    fireEvent.click(screen.getByRole("button", { name: "Actions" }));
    key("Escape");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    key("Escape");
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("keeps the dialog open when a menu item inside it is clicked", () => {
    const onClose = vi.fn();
    render(<Editor onClose={onClose} />);
    fireEvent.click(screen.getByRole("button", { name: "Actions" }));
    const item = screen.getByRole("menuitem", { name: "Rename" });
    fireEvent.pointerDown(item);
    fireEvent.click(item);
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog", { name: "Edit task" })).toBeInTheDocument();
  });
});

describe("form primitives", () => {
  it("Field links its label, hint and error to the input", () => {
    render(<Field label="List name" hint="Shown in the sidebar" error="A name is required" />);
    const input = screen.getByRole("textbox", { name: "List name" });
    expect(input).toHaveAttribute("aria-invalid", "true");
    expect(input).toHaveAccessibleDescription("A name is required Shown in the sidebar");
  });

  it("Switch is a named switch that reports the new state", () => {
    function Harness() {
      const [on, setOn] = useState(false);
      return (
        <Switch checked={on} onChange={setOn} label="Sound effects" description="Play a sound" />
      );
    }
    render(<Harness />);
    const control = screen.getByRole("switch", { name: "Sound effects" });
    expect(control).toHaveAttribute("aria-checked", "false");
    expect(control).toHaveAccessibleDescription("Play a sound");
    fireEvent.click(control);
    expect(control).toHaveAttribute("aria-checked", "true");
    fireEvent.click(screen.getByText("Sound effects"));
    expect(control).toHaveAttribute("aria-checked", "false");
  });

  it("Checkbox is a native checkbox with its label and indeterminate state", () => {
    const onChange = vi.fn();
    render(<Checkbox checked={false} indeterminate onChange={onChange} label="Select all" />);
    const box = screen.getByRole("checkbox", { name: "Select all" }) as HTMLInputElement;
    expect(box.indeterminate).toBe(true);
    fireEvent.click(box);
    expect(onChange).toHaveBeenCalledWith(true);
  });

  it("SegmentedControl is a radio group moved by arrow keys", () => {
    const onChange = vi.fn();
    render(
      <SegmentedControl
        label="Theme"
        value="light"
        onChange={onChange}
        options={[
          { value: "system", label: "System" },
          { value: "light", label: "Light" },
          { value: "dark", label: "Dark" },
        ]}
      />,
    );
    const light = screen.getByRole("radio", { name: "Light" });
    expect(light).toHaveAttribute("aria-checked", "true");
    expect(light).toHaveAttribute("tabindex", "0");
    fireEvent.keyDown(light, { key: "ArrowRight" });
    expect(onChange).toHaveBeenCalledWith("dark");
    fireEvent.keyDown(light, { key: "ArrowLeft" });
    expect(onChange).toHaveBeenLastCalledWith("system");
  });

  it("IconButton is named by its label and shows it as a tooltip on hover", async () => {
    vi.useFakeTimers();
    render(<IconButton label="Delete task" icon={Trash2} shortcut="⌫" />);
    const button = screen.getByRole("button", { name: "Delete task" });
    fireEvent.pointerEnter(button, { pointerType: "mouse" });
    expect(screen.queryByRole("tooltip")).toBeNull();
    act(() => {
      vi.advanceTimersByTime(500);
    });
    expect(screen.getByRole("tooltip")).toHaveTextContent("Delete task⌫");
    fireEvent.pointerLeave(button, { pointerType: "mouse" });
    expect(screen.queryByRole("tooltip")).toBeNull();
    vi.useRealTimers();
  });

  it("Button shows a busy state and blocks presses while loading", () => {
    const onClick = vi.fn();
    render(
      <Button loading onClick={onClick}>
        Save
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Save" });
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute("aria-busy", "true");
    fireEvent.click(button);
    expect(onClick).not.toHaveBeenCalled();
  });
});
