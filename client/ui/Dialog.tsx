import { useId, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import type { LucideIcon } from "lucide-react";
import { X } from "lucide-react";
import "./Dialog.css";
import { cx } from "./cx";
import { Icon } from "./Icon";
import { IconButton } from "./IconButton";
import { nextLayerId } from "./layers";
import { useFocusTrap } from "../services/focusTrap";

export type DialogSize = "sm" | "md" | "lg";

export interface DialogProps {
  open: boolean;
  /** Called on Escape, on a click on the backdrop and on the close button. */
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  icon?: LucideIcon;
  tone?: "default" | "danger";
  /** sm 400 px (questions), md 520 px (forms, default), lg 720 px. */
  size?: DialogSize;
  /** Right-aligned button row. */
  footer?: ReactNode;
  children?: ReactNode;
  /** "alertdialog" for questions that interrupt. */
  role?: "dialog" | "alertdialog";
  closeOnBackdrop?: boolean;
  /** A close button in the header (default true when there is no footer). */
  showClose?: boolean;
  className?: string;
}

/**
 * A modal dialog centred over a dimming backdrop. Focus is trapped inside while it is open and
 * returns to where it was; Escape reaches it through the overlay stack. Give the control that
 * should receive the first focus `data-autofocus`.
 */
export function Dialog(props: DialogProps) {
  if (!props.open) return null;
  return <DialogPanel {...props} />;
}

function DialogPanel({
  onClose,
  title,
  description,
  icon,
  tone = "default",
  size = "md",
  footer,
  children,
  role = "dialog",
  closeOnBackdrop = true,
  showClose,
  className,
}: DialogProps) {
  const titleId = useId();
  const descriptionId = useId();
  const [layer] = useState(nextLayerId);
  const trap = useFocusTrap<HTMLDivElement>({ onEscape: onClose });
  const pressedOnBackdrop = useRef(false);
  const withClose = showClose ?? footer === undefined;

  return createPortal(
    <div
      className="ui-dialog-backdrop"
      data-ui-layer={layer}
      onPointerDown={(event) => {
        pressedOnBackdrop.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        // Only a press that began and ended on the backdrop closes (not a text drag).
        if (closeOnBackdrop && pressedOnBackdrop.current && event.target === event.currentTarget) {
          onClose();
        }
        pressedOnBackdrop.current = false;
      }}
    >
      <div
        ref={trap}
        role={role}
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={description ? descriptionId : undefined}
        tabIndex={-1}
        className={cx("ui-dialog", `ui-dialog--${size}`, className)}
      >
        <div className="ui-dialog__header">
          {icon && (
            <span className={cx("ui-dialog__icon", tone === "danger" && "ui-dialog__icon--danger")}>
              <Icon icon={icon} size={20} />
            </span>
          )}
          <div className="ui-dialog__heading">
            <h2 id={titleId} className="ui-dialog__title">
              {title}
            </h2>
            {description && (
              <p id={descriptionId} className="ui-dialog__description">
                {description}
              </p>
            )}
          </div>
          {withClose && (
            <IconButton
              label="Close"
              icon={X}
              size="sm"
              tooltip={false}
              className="ui-dialog__close"
              onClick={onClose}
            />
          )}
        </div>
        {children !== undefined && <div className="ui-dialog__body">{children}</div>}
        {footer !== undefined && <div className="ui-dialog__footer">{footer}</div>}
      </div>
    </div>,
    document.body,
  );
}
