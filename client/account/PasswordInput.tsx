// A password field with an eye button at its end that shows or hides the text. The button is
// named "Show password" / "Hide password", reports its pressed state and is skipped by Tab. All
// other field properties pass through to the input.

import { Eye, EyeOff } from "lucide-react";
import { useId, useState, type ComponentPropsWithRef } from "react";

export interface PasswordInputProps extends Omit<ComponentPropsWithRef<"input">, "type"> {
  label: string;
}

export function PasswordInput({ label, id, className, ...input }: PasswordInputProps) {
  const auto = useId();
  const controlId = id ?? auto;
  const [shown, setShown] = useState(false);
  const name = shown ? "Hide password" : "Show password";
  return (
    <div className={["ui-field", className].filter(Boolean).join(" ")}>
      <label htmlFor={controlId} className="ui-field__label">
        {label}
      </label>
      <div className="ui-input auth-password">
        <input
          id={controlId}
          className="ui-input__control"
          type={shown ? "text" : "password"}
          {...input}
        />
        <button
          type="button"
          className="auth-password__toggle"
          aria-label={name}
          title={name}
          aria-pressed={shown}
          tabIndex={-1}
          onClick={() => setShown((value) => !value)}
        >
          {shown ? (
            <EyeOff size={16} strokeWidth={1.75} aria-hidden="true" />
          ) : (
            <Eye size={16} strokeWidth={1.75} aria-hidden="true" />
          )}
        </button>
      </div>
    </div>
  );
}
