import { useId, type ComponentPropsWithRef, type ReactNode } from "react";
import type { LucideIcon } from "lucide-react";
import "./Field.css";
import { cx } from "./cx";
import { Icon } from "./Icon";

interface FieldFrameProps {
  /** The visible label, and the control's accessible name. */
  label: string;
  /** Keep the label for screen readers only (e.g. a search box with a placeholder). */
  hideLabel?: boolean;
  /** Help text under the control. */
  hint?: ReactNode;
  /** Error text under the control; marks the control invalid. */
  error?: ReactNode;
  className?: string;
}

export interface FieldProps
  extends FieldFrameProps, Omit<ComponentPropsWithRef<"input">, "className" | "size"> {
  /** A glyph inside the field on the left. */
  icon?: LucideIcon;
}

export interface TextAreaFieldProps
  extends FieldFrameProps, Omit<ComponentPropsWithRef<"textarea">, "className"> {}

function useFieldIds(id: string | undefined, hint: ReactNode, error: ReactNode) {
  const auto = useId();
  const controlId = id ?? auto;
  const hintId = hint ? `${controlId}-hint` : undefined;
  const errorId = error ? `${controlId}-error` : undefined;
  const describedBy = [errorId, hintId].filter(Boolean).join(" ") || undefined;
  return { controlId, hintId, errorId, describedBy };
}

function Frame({
  label,
  hideLabel,
  hint,
  error,
  className,
  controlId,
  hintId,
  errorId,
  children,
}: FieldFrameProps & {
  controlId: string;
  hintId?: string;
  errorId?: string;
  children: ReactNode;
}) {
  return (
    <div className={cx("ui-field", error ? "ui-field--invalid" : undefined, className)}>
      <label
        htmlFor={controlId}
        className={cx("ui-field__label", hideLabel && "ui-visually-hidden")}
      >
        {label}
      </label>
      {children}
      {error ? (
        <p id={errorId} className="ui-field__error" role="alert">
          {error}
        </p>
      ) : null}
      {hint ? (
        <p id={hintId} className="ui-field__hint">
          {hint}
        </p>
      ) : null}
    </div>
  );
}

/** A labelled text input with optional hint and error. */
export function Field({
  label,
  hideLabel,
  hint,
  error,
  className,
  icon,
  id,
  ...input
}: FieldProps) {
  const ids = useFieldIds(id, hint, error);
  return (
    <Frame {...{ label, hideLabel, hint, error, className }} {...ids}>
      <div className={cx("ui-input", icon && "ui-input--with-icon")}>
        {icon && <Icon icon={icon} size={16} className="ui-input__icon" />}
        <input
          id={ids.controlId}
          className="ui-input__control"
          aria-invalid={error ? true : undefined}
          aria-describedby={ids.describedBy}
          {...input}
        />
      </div>
    </Frame>
  );
}

/** A labelled multi-line text box. */
export function TextAreaField({
  label,
  hideLabel,
  hint,
  error,
  className,
  id,
  rows = 3,
  ...textarea
}: TextAreaFieldProps) {
  const ids = useFieldIds(id, hint, error);
  return (
    <Frame {...{ label, hideLabel, hint, error, className }} {...ids}>
      <div className="ui-input ui-input--multiline">
        <textarea
          id={ids.controlId}
          rows={rows}
          className="ui-input__control"
          aria-invalid={error ? true : undefined}
          aria-describedby={ids.describedBy}
          {...textarea}
        />
      </div>
    </Frame>
  );
}
