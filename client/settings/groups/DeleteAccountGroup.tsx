// "Delete account": permanent deletion, confirmed by typing DELETE (and, for an account with a
// password, the password). Success forgets everything this device holds for the account and
// starts afresh on the sign-in screen with its deletion notice.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Trash2 } from "lucide-react";
import { useState, type FormEvent } from "react";
import { purgeQueryCache, queries } from "../../data";
import { api, isApiError } from "../../protocol";
import { resetServerPrefs } from "../../services/settings";
import { Button, Field } from "../../ui";
import { SettingsGroup } from "../page/SettingsGroup";

export const CONFIRM_WORD = "DELETE";

/** Whether the form may be sent: the word exactly (trimmed), and a password when one is needed. */
export function canDelete(typed: string, password: string, needsPassword: boolean): boolean {
  return typed.trim() === CONFIRM_WORD && (!needsPassword || password !== "");
}

export function DeleteAccountGroup({
  restart = () => window.location.assign("/?account-deleted=1"),
}: {
  restart?: () => void;
}) {
  const client = useQueryClient();
  const { data: user } = useQuery(queries.me());
  const needsPassword = user?.hasPassword ?? true;
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState("");
  const [password, setPassword] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const close = () => {
    setOpen(false);
    setTyped("");
    setPassword("");
    setError(null);
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!canDelete(typed, password, needsPassword) || busy) return;
    setBusy(true);
    setError(null);
    try {
      await api.deleteAccount(needsPassword ? password : undefined);
      client.clear();
      purgeQueryCache();
      resetServerPrefs();
      restart();
    } catch (e) {
      setError(isApiError(e) && e.message ? e.message : "Could not delete account");
      setBusy(false);
    }
  };

  return (
    <SettingsGroup
      id="delete-account"
      title="Delete account"
      hint="Permanently delete your account and data"
      icon={Trash2}
      tone="danger"
    >
      <p className="st-text">
        Deleting your account permanently removes it and all of its data — lists, tasks, notes, time
        and settings. This cannot be undone, and nothing can be recovered afterwards.
      </p>
      {!open ? (
        <Button variant="danger" onClick={() => setOpen(true)}>
          Delete account…
        </Button>
      ) : (
        <form className="st-form" onSubmit={(e) => void submit(e)}>
          <label className="st-field">
            <span className="st-field__label">
              Type <code>{CONFIRM_WORD}</code> to confirm
            </span>
            <input
              className="st-input"
              placeholder={CONFIRM_WORD}
              value={typed}
              autoComplete="off"
              spellCheck={false}
              onChange={(e) => setTyped(e.target.value)}
            />
          </label>
          {needsPassword && (
            <Field
              label="Enter your password"
              type="password"
              placeholder="Your password"
              autoComplete="current-password"
              value={password}
              onChange={(e) => setPassword(e.target.value)}
            />
          )}
          {error && (
            <p className="st-error" role="alert">
              {error}
            </p>
          )}
          <div className="st-actions">
            <Button
              type="submit"
              variant="danger"
              disabled={!canDelete(typed, password, needsPassword) || busy}
            >
              {busy ? "Deleting…" : "Permanently delete my account"}
            </Button>
            <Button variant="ghost" onClick={close}>
              Cancel
            </Button>
          </div>
        </form>
      )}
    </SettingsGroup>
  );
}
