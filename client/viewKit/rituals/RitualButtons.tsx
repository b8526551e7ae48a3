// The calendar page's ritual buttons: "Plan day" opens "Plan my day", "Shutdown" opens
// "Shutdown & review". The dialogs load when opened and keep nothing once closed.

import { Moon, Sun } from "lucide-react";
import { useState } from "react";
import { Button, Tooltip } from "../../ui";
import { PlanMyDayDialog } from "./PlanMyDayDialog";
import { ShutdownDialog } from "./ShutdownDialog";

export function RitualButtons() {
  const [open, setOpen] = useState<"plan" | "shutdown" | null>(null);
  const close = () => setOpen(null);
  return (
    <>
      <Tooltip content="Morning ritual — plan and time-block your day">
        <Button variant="ghost" size="sm" icon={Sun} onClick={() => setOpen("plan")}>
          Plan day
        </Button>
      </Tooltip>
      <Tooltip content="Evening ritual — review your day and close out">
        <Button variant="ghost" size="sm" icon={Moon} onClick={() => setOpen("shutdown")}>
          Shutdown
        </Button>
      </Tooltip>
      {open === "plan" && <PlanMyDayDialog onClose={close} />}
      {open === "shutdown" && <ShutdownDialog onClose={close} />}
    </>
  );
}
