// The narrow top bar's "Filters" button: a page whose filter controls (scope, group-by, sort,
// field toggles) do not fit the narrow layout puts this button, holding them, into the frame's
// filters slot. Pressing it opens a popover headed "Filters" under the button (kept 8 px inside
// the window, above the button when it would run off the bottom); Escape, a press outside or
// the page going away closes it.

import { SlidersHorizontal } from "lucide-react";
import { useRef, useState, type ReactNode } from "react";
import { IconButton, Popover } from "../ui";
import "./filtersButton.css";

export function FiltersButton({ children }: { children: ReactNode }) {
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLButtonElement>(null);
  return (
    <>
      <IconButton
        ref={anchor}
        label="Filters"
        icon={SlidersHorizontal}
        aria-haspopup="dialog"
        aria-expanded={open}
        onClick={() => setOpen((now) => !now)}
      />
      <Popover
        open={open}
        onClose={() => setOpen(false)}
        anchorRef={anchor}
        placement="bottom-start"
        aria-labelledby="filters-popover-title"
        className="filters-popover"
      >
        <h2 id="filters-popover-title" className="filters-popover__title">
          Filters
        </h2>
        <div className="filters-popover__controls">{children}</div>
      </Popover>
    </>
  );
}
