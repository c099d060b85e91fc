import { render } from 'preact';
import './ui/fonts';
import './ui/base.css';
import { App } from './ui/App';

render(<App />, document.getElementById('app')!);
