// A composer's "Cancel" and "Add" buttons. Pressing them does not take the focus from the field,
// so the field's blur does not close the composer first.

import { Button } from "../../ui";

export interface ComposerButtonsProps {
  onCancel: () => void;
  onAdd: () => void;
  /** Something is typed ("Add" is disabled otherwise). */
  canAdd: boolean;
}

export function ComposerButtons({ onCancel, onAdd, canAdd }: ComposerButtonsProps) {
  return (
    <>
      <Button
        size="sm"
        variant="ghost"
        onMouseDown={(event) => event.preventDefault()}
        onClick={onCancel}
      >
        Cancel
      </Button>
      <Button
        size="sm"
        variant="primary"
        disabled={!canAdd}
        onMouseDown={(event) => event.preventDefault()}
        onClick={onAdd}
      >
        Add
      </Button>
    </>
  );
}
